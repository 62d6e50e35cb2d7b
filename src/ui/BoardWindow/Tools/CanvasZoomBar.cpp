/*
 * Turns button clicks and menu choices into zoom calls on the controller's canvas view, and shows
 * the zoom that comes back through the controller's statistics. Control and display are separate
 * paths: no click writes the percentage itself, which changes only when statsChanged leads to
 * showZoom. The view is looked up anew for each action, so it may be set, replaced or removed
 * after the bar is built.
 */
#include "ui/BoardWindow/Tools/CanvasZoomBar.h"

#include "core/BoardWindow/Canvas/CanvasController.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/PanelButtonStyle.h"
#include "ui/BoardWindow/Text/BoardWindowText.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Style/Typography.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace zuvo {

namespace {

// The percentage as a plain text button: no bevel, no menu arrow.
class ZoomLevelButton final : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    // Replaces the style's drawing entirely, so a disabled state has to be shown here, by fading
    // the text.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(isEnabled() ? 1.0 : 0.4);
        painter.setFont(font());
        painter.setPen(paletteQColor(PaletteColor::ink));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
};

} // namespace

CanvasZoomBar::CanvasZoomBar(CanvasController& controller, QWidget* parent)
    : FloatingPanel(parent), controller_(controller)
{
    setPadding({4, 4, 4, 4});
    auto* row = new QHBoxLayout(this);
    row->setSpacing(2);
    // The layout takes over the panel's margins, which are then zeroed so that they are not added
    // twice.
    row->setContentsMargins(contentsMargins());
    setContentsMargins(0, 0, 0, 0);

    fit_ = PanelButtonStyle::makeButton(
        QStringLiteral("zoom-fit-best"), QStringLiteral("Zoom to fit"),
        BoardWindowText::helpText(QStringLiteral("Zoom to fit"), QKeySequence(Qt::CTRL | Qt::Key_0)), this);
    zoomOut_ = PanelButtonStyle::makeButton(
        QStringLiteral("zoom-out"), QStringLiteral("Zoom out"),
        BoardWindowText::helpText(QStringLiteral("Zoom out"), QKeySequence(Qt::CTRL | Qt::Key_Minus)), this);
    zoomIn_ = PanelButtonStyle::makeButton(
        QStringLiteral("zoom-in"), QStringLiteral("Zoom in"),
        BoardWindowText::helpText(QStringLiteral("Zoom in"), QKeySequence(Qt::CTRL | Qt::Key_Plus)), this);

    level_ = new ZoomLevelButton(this);
    level_->setAccessibleName(QStringLiteral("Zoom level"));
    level_->setFixedSize(56, PanelButtonStyle::side);
    level_->setFocusPolicy(Qt::NoFocus);
    const QFont font = Typography::bodySemibold().font;
    // Noto Sans digits share one width, so the label does not jump as it changes.
    level_->setFont(font);
    menu_ = new QMenu(level_);
    for (double preset : presets) {
        QAction* action = menu_->addAction(BoardWindowText::percent(preset));
        connect(action, &QAction::triggered, this, [this, preset] { zoomToPreset(preset); });
    }
    level_->setMenu(menu_);
    // Pressing the button opens the menu at once, so the button needs no clicked handler of its
    // own.
    level_->setPopupMode(QToolButton::InstantPopup);

    row->addWidget(fit_);
    row->addWidget(zoomOut_);
    row->addWidget(level_);
    row->addWidget(zoomIn_);

    connect(fit_, &QToolButton::clicked, this, &CanvasZoomBar::zoomToFit);
    connect(zoomOut_, &QToolButton::clicked, this, [this] { zoomBy(zoomOutFactor); });
    connect(zoomIn_, &QToolButton::clicked, this, [this] { zoomBy(zoomInFactor); });
    connect(&controller_, &CanvasController::statsChanged, this, &CanvasZoomBar::showZoom);
    showZoom();
    resize(sizeHint());
}

// Null when the controller has no view or its view is of another type; callers check for both this
// way.
BoardCanvasView* CanvasZoomBar::canvas() const { return dynamic_cast<BoardCanvasView*>(controller_.view()); }

void CanvasZoomBar::zoomToFit()
{
    if (BoardCanvasView* view = canvas())
        view->zoomToFit();
}

// Multiplies the current zoom by the factor. The bar's two factors are reciprocals, 1.25 × 0.8 =
// 1, so one step in and one step out cancel.
void CanvasZoomBar::zoomBy(double factor)
{
    if (BoardCanvasView* view = canvas())
        view->zoom(factor);
}

void CanvasZoomBar::zoomToPreset(double zoom)
{
    BoardCanvasView* view = canvas();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // zooms before the division.
    if (!view || !(view->viewport().zoom > 0))
        return;
    // The view takes a relative factor, so the preset is divided by the current zoom: going to 2
    // from 0.5 passes 4.
    view->zoom(zoom / view->viewport().zoom);
}

void CanvasZoomBar::showZoom() { level_->setText(BoardWindowText::percent(controller_.stats().zoom)); }

} // namespace zuvo
