// Saving the open board at once when the view's window closes or the
// application quits, so that no edit waits for the autosave delay then, the
// text of an open editor included.
#include "ui/Canvas/BoardCanvasView.h"

#include "core/Document/BoardDocument.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace zuvo {

void BoardCanvasView::registerSaveObservers()
{
    // Application quit: one connection for the view's life, dropped with it.
    if (!quitObserver_)
        if (QCoreApplication* app = QCoreApplication::instance())
            quitObserver_ = connect(app, &QCoreApplication::aboutToQuit, this, [this] { saveDocument(); });
    // Window close: the filter follows the view into whatever window holds it.
    QWidget* top = window();
    if (observedWindow_ == top)
        return;
    if (observedWindow_)
        observedWindow_->removeEventFilter(this);
    observedWindow_ = nullptr;
    if (top && top != this) { // a top-level view sees its own close event
        top->installEventFilter(this);
        observedWindow_ = top;
    }
}

bool BoardCanvasView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == observedWindow_ && event->type() == QEvent::Close)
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
    if (!document_)
        return;
    // The text being typed is part of what is saved; a board that is on disk
    // already (its window saved it on the way) is not written again.
    endTextEditing(true);
    if (document_)
        document_->saveIfNeeded();
}

} // namespace zuvo
