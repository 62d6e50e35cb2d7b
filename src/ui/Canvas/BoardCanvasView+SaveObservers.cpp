// Saving the open board at once when the view's window closes or the
// application quits, so that no edit waits for the autosave delay then, the
// text of an open editor included.
#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "core/Document/BoardDocument.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace zuvo {

void BoardCanvasView::registerSaveObservers()
{
    // Application quit: one connection for the view's life, dropped with it.
    if (!d->quitObserver)
        if (QCoreApplication* app = QCoreApplication::instance())
            d->quitObserver = connect(app, &QCoreApplication::aboutToQuit, this, [this] { saveDocument(); });
    // Window close: the filter follows the view into whatever window holds it.
    QWidget* top = window();
    if (d->observedWindow == top)
        return;
    if (d->observedWindow)
        d->observedWindow->removeEventFilter(this);
    d->observedWindow = nullptr;
    if (top && top != this) { // a top-level view sees its own close event
        top->installEventFilter(this);
        d->observedWindow = top;
    }
}

bool BoardCanvasView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == d->observedWindow && event->type() == QEvent::Close)
        saveDocument();
    return QWidget::eventFilter(watched, event);
}

void BoardCanvasView::closeEvent(QCloseEvent* event)
{
    if (isWindow())
        saveDocument();
    QWidget::closeEvent(event);
}

void BoardCanvasView::saveDocument()
{
    if (!d->document)
        return;
    // The text being typed is part of what is saved; a board that is on disk
    // already (its window saved it on the way) is not written again.
    endTextEditing(true);
    if (d->document)
        d->document->saveIfNeeded();
}

} // namespace zuvo
