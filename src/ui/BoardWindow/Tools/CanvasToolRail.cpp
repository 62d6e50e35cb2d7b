/*
 * Lays out the tool and history panels in a fixed-size rail and keeps their buttons in step with
 * the controller and the document. Clicks go to the controller, whose signals come back to
 * showTool and showShape; these set every button's checked state from the controller, not from the
 * click. The shape picker normally lives in the rail's parent, so the rail must position, hide and
 * delete it itself. Undo and Redo follow the document given to setDocument and stay disabled until
 * there is one.
 */
#include "ui/BoardWindow/Tools/CanvasToolRail.h"

#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/Document/BoardDocument.h"
#include "ui/Style/FloatingPanel.h"
#include "ui/Style/PanelButtonStyle.h"
#include "ui/BoardWindow/Text/BoardWindowText.h"
#include "ui/BoardWindow/Tools/ShapeOption.h"

#include <QBoxLayout>
#include <QToolButton>

namespace zuvo {

namespace {

constexpr int groupSpacing = 8;
constexpr int buttonSpacing = 2;
constexpr int panelPadding = 4;
// The picker's leading edge sits this far right of the Shape button's.
constexpr int pickerOffset = 48;

// Makes an empty panel whose padding is applied by its layout. A layout adds its own margins to
// the widget's contents margins, so they are moved into the layout and zeroed on the panel;
// otherwise they would count twice.
FloatingPanel* makeGroup(QWidget* parent, Qt::Orientation orientation)
{
    auto* panel = new FloatingPanel(parent);
    panel->setPadding({panelPadding, panelPadding, panelPadding, panelPadding});
    auto* layout = new QBoxLayout(orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight,
                                  panel);
    layout->setSpacing(buttonSpacing);
    layout->setContentsMargins(panel->contentsMargins());
    panel->setContentsMargins(0, 0, 0, 0);
    return panel;
}

// The enumerator's value is the slot in toolButtons_, so tool values must stay within 0 to 5.
std::size_t indexOf(CanvasTool tool) { return std::size_t(tool); }

// Position of the kind in shapeOptions, which is also its slot in shapeButtons_. A kind that is
// not offered yields the size, 6, one past the last slot, so callers must check before indexing
// with an arbitrary kind.
std::size_t indexOf(ShapeKind kind)
{
    for (std::size_t i = 0; i < shapeOptions.size(); ++i)
        if (shapeOptions[i].kind == kind)
            return i;
    return shapeOptions.size();
}

} // namespace

QString CanvasToolRail::toolHelpText(CanvasTool tool)
{
    return canvasToolTitle(tool) + QStringLiteral(" (") + canvasToolKey(tool).toUpper() + QLatin1Char(')');
}

CanvasToolRail::CanvasToolRail(CanvasController& controller, QWidget* parent) : QWidget(parent), controller_(controller)
{
    setAttribute(Qt::WA_TranslucentBackground);
    history_ = makeGroup(this, Qt::Vertical);
    tools_ = makeGroup(this, Qt::Vertical);

    for (CanvasTool tool : allCanvasTools()) {
        QToolButton* button = PanelButtonStyle::makeButton(canvasToolSymbol(tool), canvasToolTitle(tool),
                                                           toolHelpText(tool), tools_);
        button->setCheckable(true);
        connect(button, &QToolButton::clicked, this, [this, tool] { chooseTool(tool); });
        tools_->layout()->addWidget(button);
        toolButtons_[indexOf(tool)] = button;
    }

    undo_ = PanelButtonStyle::makeButton(QStringLiteral("edit-undo"), QStringLiteral("Undo"),
                                         BoardWindowText::helpText(QStringLiteral("Undo"), QKeySequence::Undo),
                                         history_);
    redo_ = PanelButtonStyle::makeButton(
        QStringLiteral("edit-redo"), QStringLiteral("Redo"),
        BoardWindowText::helpText(QStringLiteral("Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)), history_);
    history_->layout()->addWidget(undo_);
    history_->layout()->addWidget(redo_);
    connect(undo_, &QToolButton::clicked, this, [this] { controller_.undo(); });
    connect(redo_, &QToolButton::clicked, this, [this] { controller_.redo(); });

    // The tools panel is drawn above the history panel; the history panel's
    // visible top lies `groupSpacing` below the tools panel's visible bottom.
    const QSize toolsSize = tools_->sizeHint();
    const QSize historySize = history_->sizeHint();
    const int width = std::max(toolsSize.width(), historySize.width());
    tools_->setGeometry((width - toolsSize.width()) / 2, 0, toolsSize.width(), toolsSize.height());
    // Both size hints include a shadow margin, so the panels overlap by two margins less the gap.
    // If the margin were 10 and the tools panel 300 high, the history panel would start at 288:
    // its visible top at 298, 8 below the visible bottom at 290.
    const int historyTop = toolsSize.height() - 2 * FloatingPanel::shadowMargin + groupSpacing;
    history_->setGeometry((width - historySize.width()) / 2, historyTop, historySize.width(), historySize.height());
    tools_->raise();
    setFixedSize(width, historyTop + historySize.height());

    // As a sibling of the rail the picker is not clipped to the rail's fixed size. Without a
    // parent it falls back to being a child of the rail.
    picker_ = makeGroup(parent ? parent : this, Qt::Horizontal);
    for (const ShapeOption& option : shapeOptions) {
        const QString title = QString::fromUtf8(option.title);
        QToolButton* button = PanelButtonStyle::makeButton(QString::fromUtf8(option.symbol), title, title, picker_);
        button->setCheckable(true);
        const ShapeKind kind = option.kind;
        connect(button, &QToolButton::clicked, this, [this, kind] { chooseShape(kind); });
        picker_->layout()->addWidget(button);
        shapeButtons_[indexOf(kind)] = button;
    }
    picker_->resize(picker_->sizeHint());
    picker_->hide();

    // Covers tool changes made outside the rail as well, so the picker does not stay open beside a
    // tool that is not the shape tool.
    connect(&controller_, &CanvasController::toolChanged, this, [this] {
        showTool();
        if (controller_.tool() != CanvasTool::shape)
            setShowsShapes(false);
    });
    connect(&controller_, &CanvasController::shapeChanged, this, &CanvasToolRail::showShape);
    showTool();
    showShape();
    showHistory();
}

CanvasToolRail::~CanvasToolRail()
{
    // A picker inside the rail is deleted with the rail's children. One in the parent would
    // outlive the rail, with buttons that no longer do anything; the QPointer is null if the
    // parent has already deleted it.
    if (picker_ && picker_->parent() != this)
        delete picker_.data();
}

void CanvasToolRail::setDocument(BoardDocument* document)
{
    if (document_ == document)
        return;
    // Drops the old document's connection, so its later edits no longer refresh these buttons.
    if (document_)
        disconnect(document_, nullptr, this, nullptr);
    document_ = document;
    // A commit raises the revision before it records the edit in the history,
    // so the buttons look at the history once the change has settled.
    if (document_)
        connect(document_, &BoardDocument::revisionChanged, this, &CanvasToolRail::showHistory, Qt::QueuedConnection);
    showHistory();
}

void CanvasToolRail::setShowsShapes(bool shows)
{
    if (showsShapes_ == shows)
        return;
    showsShapes_ = shows;
    if (shows) {
        // Placed on each opening, because moves of the rail are ignored while the picker is
        // closed.
        placePicker();
        picker_->show();
        picker_->raise();
    } else {
        picker_->hide();
    }
}

QToolButton* CanvasToolRail::toolButton(CanvasTool tool) const { return toolButtons_[indexOf(tool)]; }

QToolButton* CanvasToolRail::shapeButton(ShapeKind kind) const
{
    const std::size_t index = indexOf(kind);
    return index < shapeButtons_.size() ? shapeButtons_[index] : nullptr;
}

QWidget* CanvasToolRail::shapePicker() const { return picker_; }

void CanvasToolRail::chooseTool(CanvasTool tool)
{
    controller_.setTool(tool);
    showTool(); // a click on the current tool must not leave its button unchecked
    // Choosing Shape toggles the picker: the first click opens it, a second closes it. Any other
    // tool closes it.
    setShowsShapes(tool == CanvasTool::shape ? !showsShapes_ : false);
}

void CanvasToolRail::chooseShape(ShapeKind kind)
{
    if (controller_.shape() != kind)
        controller_.setShape(kind);
    controller_.setTool(CanvasTool::shape);
    // Clicking a checkable button flips it even when the kind is already current and no change is
    // signalled, so the checks are restored here.
    showShape();
    showTool();
    setShowsShapes(false);
}

void CanvasToolRail::showTool()
{
    for (CanvasTool tool : allCanvasTools()) {
        QToolButton* button = toolButtons_[indexOf(tool)];
        button->setChecked(controller_.tool() == tool);
    }
}

void CanvasToolRail::showShape()
{
    for (const ShapeOption& option : shapeOptions)
        shapeButtons_[indexOf(option.kind)]->setChecked(controller_.shape() == option.kind);
}

void CanvasToolRail::showHistory()
{
    undo_->setEnabled(document_ && document_->history().canUndo());
    redo_->setEnabled(document_ && document_->history().canRedo());
}

void CanvasToolRail::placePicker()
{
    if (!picker_)
        return;
    QToolButton* shape = toolButton(CanvasTool::shape);
    QWidget* host = picker_->parentWidget();
    // mapTo needs the host to be an ancestor of the button. That holds while the rail stays under
    // the parent it was constructed with.
    const QPoint buttonTopLeft = shape->mapTo(host, QPoint(0, 0));
    const QSize panel = picker_->panelSizeHint();
    // Centres the picker on the button: a button at y 100 and 32 high with a panel 40 high gives
    // 100 + 16 - 20 = 96.
    const int top = buttonTopLeft.y() + shape->height() / 2 - panel.height() / 2;
    picker_->setPanelGeometry(QRect(QPoint(buttonTopLeft.x() + pickerOffset, top), panel));
}

bool CanvasToolRail::event(QEvent* event)
{
    if (passThrough_.handle(*this, event, [](QPoint) { return false; }))
        return true;
    return QWidget::event(event);
}

void CanvasToolRail::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A picker in the parent does not move along with the rail, so an open one is placed again.
    if (showsShapes_)
        placePicker();
}

void CanvasToolRail::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The picker starts closed whenever the rail is shown anew.
    setShowsShapes(false);
}

} // namespace zuvo
