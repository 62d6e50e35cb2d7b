/*
 * Shows a Miro page and, while locked, swallows the user's input before the engine's widgets get
 * it. The view filters its own events, those of its descendants and those of its focus proxy; as
 * the engine can replace these widgets, the filter follows child events and is installed again at
 * a lock change, a page change and a select-all. The page holds a lock flag of its own, so
 * setLocked and setMiroPage keep it equal to the view's.
 */
#include "ui/Miro/MiroBackupWebView.h"

#include "ui/Miro/MiroWebPage.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>

namespace zuvo {

MiroBackupWebView::MiroBackupWebView(MiroWebPage* page, QWidget* parent) : QWebEngineView(parent), page_(page)
{
    setPage(page);
    installEventFilter(this);
    watchInputWidgets();
}

bool MiroBackupWebView::isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

void MiroBackupWebView::setLocked(bool locked)
{
    locked_ = locked;
    page_->setLocked(locked);
    watchInputWidgets();
}

void MiroBackupWebView::setMiroPage(MiroWebPage* page)
{
    page_ = page;
    setPage(page);
    // A page swapped in while the view is locked would otherwise keep its own lock state.
    page_->setLocked(locked_);
    watchInputWidgets();
}

void MiroBackupWebView::watchInputWidgets()
{
    // The engine makes (and remakes) the proxy widget as pages render; a
    // filter installed twice on one object still runs once.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    if (QWidget* proxy = focusProxy())
        proxy->installEventFilter(this);
}

bool MiroBackupWebView::eventFilter(QObject* watched, QEvent* event)
{
    // A widget that appears while the view is locked gets the filter here. Its own later children
    // do too, since a filtered widget's child events also come through this method.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
        if (auto* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType())
            child->installEventFilter(this);
        return QWebEngineView::eventFilter(watched, event);
    }
    if (locked_ && !bypass_ && isUserInput(event->type()))
        return true;
    return QWebEngineView::eventFilter(watched, event);
}

void MiroBackupWebView::selectAllContent()
{
    if (!window() || !window()->isVisible() || !isVisible())
        return;
    watchInputWidgets();
    setFocus(Qt::OtherFocusReason);
    QWidget* target = focusProxy() ? focusProxy() : this;
    target->setFocus(Qt::OtherFocusReason);
    // sendEvent returns after delivery, so the flag is up just for these two keys; input the user
    // has queued meanwhile still meets the lock.
    bypass_ = true;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    bypass_ = false;
}

void MiroBackupWebView::resignFocus()
{
    QWidget* proxy = focusProxy();
    if (hasFocus() || (proxy && proxy->hasFocus())) {
        if (proxy)
            proxy->clearFocus();
        clearFocus();
    }
}

} // namespace zuvo
