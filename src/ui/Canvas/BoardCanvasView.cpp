#include "ui/Canvas/BoardCanvasView.h"

#include "ui/Canvas/BoardCanvasViewPrivate.h"
#include "ui/Canvas/CanvasAccessible.h"
#include "ui/Canvas/Editing/CanvasNavigation.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace zuvo {

BoardCanvasViewPrivate::BoardCanvasViewPrivate(BoardCanvasView& view)
    : view(view), renderer(*this), pointer(*this), keyboard(*this, &view), text(*this)
{
}

void BoardCanvasViewPrivate::layoutPass()
{
    layoutPending = false;
    view.fitIfNeeded();
    renderer.render();
}

void BoardCanvasViewPrivate::moveViewport(const Viewport& next)
{
    viewport = next;
    text.commitIfViewportChanged();
}

void BoardCanvasViewPrivate::requestLayoutPass()
{
    if (layoutPending)
        return;
    layoutPending = true;
    QTimer::singleShot(0, &view, [this] {
        if (layoutPending)
            layoutPass();
    });
}

void BoardCanvasViewPrivate::follow(BoardDocument* shown)
{
    QObject::disconnect(boardChange);
    QObject::disconnect(selectionChange);
    if (!shown)
        return;
    boardChange = QObject::connect(shown, &BoardDocument::boardChanged, &view, [this](const BoardChange& change) {
        if (change.kind != BoardChange::Kind::title) // the canvas shows no title
            documentChanged();
    });
    // The selection outline and handles follow the selection.
    selectionChange = QObject::connect(shown, &BoardDocument::selectionChanged, &view, [this] {
        documentChanged();
        CanvasAccessible::selectionChanged(&view);
    });
}

void BoardCanvasViewPrivate::documentChanged()
{
    // A hidden canvas catches up when it is shown (setActive renders).
    if (renderBatches > 0 || !isActive) {
        renderPending = true;
        return;
    }
    renderer.render();
}

CanvasRenderBatch::CanvasRenderBatch(BoardCanvasViewPrivate& d) : d_(d) { ++d_.renderBatches; }

CanvasRenderBatch::~CanvasRenderBatch()
{
    if (--d_.renderBatches == 0 && std::exchange(d_.renderPending, false))
        d_.renderer.render();
}

BoardCanvasView::BoardCanvasView(QWidget* parent) : QWidget(parent), d(std::make_unique<BoardCanvasViewPrivate>(*this))
{
    // Once per process: the selected items are the canvas's accessible children.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&CanvasAccessible::factory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel is painted by paintEvent
    // An empty frame until a layout or the caller gives it one, so that no fit
    // happens for Qt's provisional default size.
    resize(0, 0);
    registerSaveObservers();
}

BoardCanvasView::~BoardCanvasView()
{
    if (d->controller && d->controller->view() == this)
        d->controller->setView(nullptr);
    d->follow(nullptr); // writing an open edit below redraws nothing
    d.reset();          // an open edit is written while the view is whole
}

CanvasRenderer& BoardCanvasView::renderer() const { return d->renderer; }
CanvasPointerGestures& BoardCanvasView::gestures() const { return d->pointer; }
CanvasKeyboard& BoardCanvasView::keyboard() const { return d->keyboard; }
CanvasTextEditing& BoardCanvasView::textEditing() const { return d->text; }

// ---- Loading and fitting

void BoardCanvasView::load(BoardDocument* document, AssetStore assets)
{
    endTextEditing(true); // an open edit belongs to the document shown so far
    d->document = document;
    d->follow(document);
    d->assets = std::move(assets);
    d->find = FindState{};
    d->renderer.reset(document);
    d->needsFit = true;
    const auto total = document ? static_cast<std::int64_t>(document->board().items.size()) : 0;
    d->stats = Stats{1, 0, total, 0, 0}; // stored without a report
    fitIfNeeded();
    render();
}

void BoardCanvasView::render() { d->renderer.render(); }

void BoardCanvasView::fitIfNeeded()
{
    if (!d->needsFit || !(width() > 0) || !(height() > 0))
        return;
    d->needsFit = false;
    d->moveViewport(fittedViewport());
}

Viewport BoardCanvasView::fittedViewport() const
{
    const Rect content = d->document ? d->document->layout().bounds() : Rect::null();
    if (content.isNull())
        return {};
    // Insets that leave no room are dropped rather than squeezing the board to nothing.
    QRect free = rect().marginsRemoved(d->fitInsets);
    if (free.width() < 1 || free.height() < 1)
        free = rect();
    Viewport fitted = Viewport::fit(content, Size{double(free.width()), double(free.height())}, fitPadding);
    fitted.origin = fitted.origin - Point{free.left() / fitted.zoom, free.top() / fitted.zoom};
    return fitted;
}

QMargins BoardCanvasView::fitInsets() const { return d->fitInsets; }

void BoardCanvasView::setFitInsets(const QMargins& insets) { d->fitInsets = insets; }

void BoardCanvasView::zoom(double factor)
{
    // The keys' and the zoom bar's steps are previewed like a wheel notch.
    d->pointer.changeViewport(zoomedAbout(d->viewport, {width() / 2.0, height() / 2.0}, factor));
    d->renderer.zoomStep();
}

void BoardCanvasView::zoomToFit()
{
    // A view with no size yet fits once it has one.
    if (!(width() > 0) || !(height() > 0)) {
        d->needsFit = true;
        render();
        return;
    }
    d->needsFit = false;
    const Viewport fitted = fittedViewport();
    if (fitted == d->viewport) {
        render();
        return;
    }
    // Previewed like the keys' and the zoom bar's steps: the frame shows the
    // cache scaled to the fit at once, and the real pass follows.
    d->moveViewport(fitted);
    d->renderer.zoomStep();
}

// ---- Host updates

void BoardCanvasView::setAssets(const AssetStore& assets)
{
    if (assets == d->assets)
        return;
    d->assets = assets;
    d->renderer.picturesChanged();
    d->renderer.imageCache().dropUnreadable();
    render();
}

void BoardCanvasView::setImageProgress(const ImageProgress& progress)
{
    if (progress == d->imageProgress)
        return;
    d->imageProgress = progress;
    d->renderer.picturesChanged();
    render();
}

void BoardCanvasView::setActive(bool active)
{
    if (active == d->isActive)
        return;
    d->isActive = active;
    if (!active) {
        if (QWidget* focused = window()->focusWidget(); focused && (focused == this || isAncestorOf(focused)))
            focused->clearFocus();
        hide();
        return;
    }
    show();
    d->layoutPass();
    takeKeyboardFocus();
}

// ---- State

BoardDocument* BoardCanvasView::document() const { return d->document.data(); }
const AssetStore& BoardCanvasView::assets() const { return d->assets; }
const BoardCanvasView::ImageProgress& BoardCanvasView::imageProgress() const { return d->imageProgress; }
const CanvasStats& BoardCanvasView::stats() const { return d->stats; }
const Viewport& BoardCanvasView::viewport() const { return d->viewport; }
void BoardCanvasView::setViewport(const Viewport& viewport) { d->moveViewport(viewport); }
bool BoardCanvasView::needsFit() const { return d->needsFit; }
void BoardCanvasView::setNeedsFit(bool needsFit) { d->needsFit = needsFit; }
const BoardCanvasView::FindState& BoardCanvasView::find() const { return d->find; }
const std::unordered_set<std::int64_t>& BoardCanvasView::dragIDs() const { return d->dragIDs; }
Point BoardCanvasView::dragDelta() const { return d->dragDelta; }

void BoardCanvasView::setDragPreview(std::unordered_set<std::int64_t> ids, Point delta)
{
    d->dragIDs = std::move(ids);
    d->dragDelta = delta;
}

BoardCanvasView::PasteState& BoardCanvasView::pasteState() const { return *d->pasteState; }
TextFormatState* BoardCanvasView::formatState() const { return d->formatState.data(); }
void BoardCanvasView::setFormatState(TextFormatState* state) { d->formatState = state; }
CanvasController* BoardCanvasView::controller() const { return d->controller.data(); }
void BoardCanvasView::setController(CanvasController* controller) { d->controller = controller; }

CanvasViewMapping BoardCanvasView::mapping() const
{
    return CanvasViewMapping{d->viewport, Size{double(width()), double(height())}};
}

double BoardCanvasView::backingScale() const
{
    const QWidget* top = window();
    if (!top || !top->windowHandle())
        return detachedBackingScale;
    return devicePixelRatioF();
}

// ---- Text editing and the keyboard

ItemTextEditor* BoardCanvasView::textEditor() const { return d->text.editor(); }
bool BoardCanvasView::canEdit(std::int64_t id) const { return d->text.canEdit(id); }
void BoardCanvasView::beginTextEditing(std::int64_t id)
{
    const CanvasRenderBatch batch(*d);
    d->text.begin(id);
}
void BoardCanvasView::endTextEditing(bool commit)
{
    const CanvasRenderBatch batch(*d);
    d->text.end(commit);
}
bool BoardCanvasView::commitTextEditingIfViewportChanged() { return d->text.commitIfViewportChanged(); }

void BoardCanvasView::performMenuAction(MenuCommand command)
{
    const CanvasRenderBatch batch(*d);
    d->keyboard.performMenuAction(command);
}
bool BoardCanvasView::validateMenuAction(MenuCommand command) const { return d->keyboard.validateMenuAction(command); }
void BoardCanvasView::clipboardCommand(QChar character)
{
    const CanvasRenderBatch batch(*d);
    d->keyboard.clipboardCommand(character);
}

// ---- Controller link

CanvasTool BoardCanvasView::currentTool() const { return d->controller ? d->controller->tool() : CanvasTool::select; }

void BoardCanvasView::refreshCursor()
{
    switch (currentTool()) {
    case CanvasTool::select:
        setCursor(Qt::ArrowCursor);
        break;
    case CanvasTool::text:
        setCursor(Qt::IBeamCursor);
        break;
    case CanvasTool::frame:
    case CanvasTool::sticker:
    case CanvasTool::shape:
    case CanvasTool::connector:
        setCursor(Qt::CrossCursor);
        break;
    }
}

void BoardCanvasView::takeKeyboardFocus() { setFocus(Qt::OtherFocusReason); }

// ---- Widget events

bool BoardCanvasView::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        registerSaveObservers();
    return QWidget::event(event);
}

void BoardCanvasView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    d->renderer.paint(painter, event->region());
}

void BoardCanvasView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Another size shows another part of the board (a window resized, the
    // sidebar shown or hidden): an open edit is written as for any view change.
    if (event->oldSize().isValid() && event->oldSize() != event->size())
        endTextEditing(true);
    d->layoutPass();
}

void BoardCanvasView::mousePressEvent(QMouseEvent* event)
{
    const CanvasRenderBatch batch(*d);
    if (!d->pointer.mousePress(*event, 1))
        QWidget::mousePressEvent(event);
}

void BoardCanvasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const CanvasRenderBatch batch(*d);
    if (!d->pointer.mousePress(*event, 2))
        QWidget::mouseDoubleClickEvent(event);
}

void BoardCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    const CanvasRenderBatch batch(*d);
    if (!d->pointer.mouseMove(*event))
        QWidget::mouseMoveEvent(event);
}

void BoardCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    const CanvasRenderBatch batch(*d);
    if (!d->pointer.mouseRelease(*event))
        QWidget::mouseReleaseEvent(event);
}

void BoardCanvasView::wheelEvent(QWheelEvent* event) { d->pointer.wheel(*event); }

void BoardCanvasView::keyPressEvent(QKeyEvent* event)
{
    const CanvasRenderBatch batch(*d);
    if (d->keyboard.keyPress(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BoardCanvasView::keyReleaseEvent(QKeyEvent* event)
{
    if (d->keyboard.keyRelease(*event)) {
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void BoardCanvasView::focusOutEvent(QFocusEvent* event)
{
    // Keys and buttons released while another widget has the focus never reach
    // this view: forget Space and finish the gesture in progress.
    const CanvasRenderBatch batch(*d);
    d->keyboard.focusLost();
    d->pointer.endGestureBeforeEdit();
    QWidget::focusOutEvent(event);
}

} // namespace zuvo
