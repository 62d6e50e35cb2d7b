/*
 * Draws a rounded panel with a soft shadow inside a larger transparent widget. The geometry
 * methods convert between the widget's rectangle and the visible panel's by the same shadow margin
 * of 8 pixels a side. Painting goes through a cached pixmap, redrawn when the size or pixel ratio
 * differs or after a palette or style change. event() offers events to the mouse pass-through
 * before QWidget handles them.
 */
#include "ui/Style/FloatingPanel.h"

#include "ui/Style/PaletteQColor.h"

#include <QEvent>
#include <QPainter>
#include <QtMath>

namespace zuvo {

namespace {

QMargins shadowMargins()
{
    const int m = FloatingPanel::shadowMargin;
    return {m, m, m, m};
}

} // namespace

FloatingPanel::FloatingPanel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setContentsMargins(shadowMargins());
}

void FloatingPanel::setPadding(const QMargins& padding)
{
    padding_ = padding;
    // The layout must stay clear of the shadow too: a padding of 10 gives contents margins of 18.
    setContentsMargins(shadowMargins() + padding);
}

QRect FloatingPanel::panelRect() const { return rect().marginsRemoved(shadowMargins()); }

void FloatingPanel::setPanelGeometry(const QRect& panel) { setGeometry(panel.marginsAdded(shadowMargins())); }

QSize FloatingPanel::panelSizeHint() const
{
    const QSize hint = sizeHint();
    return {hint.width() - 2 * shadowMargin, hint.height() - 2 * shadowMargin};
}

QRect FloatingPanel::panelGeometry() const { return geometry().marginsRemoved(shadowMargins()); }

void FloatingPanel::paintPanel(QPainter& painter, const QRectF& panel)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Nested rounded rectangles, each a little larger and fainter, stand in for
    // a blurred shadow: together they reach the shadow's opacity under the panel.
    const QRectF shadow = panel.translated(0, shadowOffsetY);
    // Each of the 6 passes has an opacity of 0.08 / 6, about 0.013. A point 3.5 pixels outside the
    // shadow's rectangle is covered by steps 6, 5 and 4, so it gets about 0.04.
    for (int step = shadowRadius; step >= 1; --step) {
        QColor color(0, 0, 0);
        color.setAlphaF(float(shadowOpacity / shadowRadius));
        painter.setBrush(color);
        const double grow = step;
        painter.drawRoundedRect(shadow.adjusted(-grow, -grow, grow, grow), cornerRadius + grow, cornerRadius + grow);
    }
    painter.setBrush(paletteQColor(PaletteColor::surface));
    painter.drawRoundedRect(panel, cornerRadius, cornerRadius);
    painter.restore();
}

bool FloatingPanel::event(QEvent* event)
{
    // The size check in paintEvent() cannot notice changed colours, so the cached look is dropped
    // here.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        look_ = QPixmap();
    if (passThrough_.handle(*this, event, [this](QPoint point) { return panelRect().contains(point); }))
        return true;
    return QWidget::event(event);
}

void FloatingPanel::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    // Rounded up so that a fractional ratio leaves no uncovered edge: 101 pixels at 1.25 need 127,
    // not 126.
    const QSize pixels(qCeil(width() * ratio), qCeil(height() * ratio));
    if (pixels.isEmpty())
        return;
    // An empty pixmap fails this test, so the first paint and the one after a reset draw the look
    // anew.
    if (look_.size() != pixels || look_.devicePixelRatio() != ratio) {
        look_ = QPixmap(pixels);
        look_.setDevicePixelRatio(ratio);
        look_.fill(Qt::transparent);
        QPainter painter(&look_);
        paintPanel(painter, QRectF(panelRect()));
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, look_);
}

} // namespace zuvo
