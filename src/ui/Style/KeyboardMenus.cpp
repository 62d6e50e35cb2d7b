/*
 * Makes menus usable from the keyboard through one event filter on the application. Shift+F10 is
 * turned into a context menu event for the focused widget. The filter also remembers whether the
 * last input was a key or a mouse button, and a menu shown after a key gets its first usable item
 * highlighted.
 */
#include "ui/Style/KeyboardMenus.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace zuvo {

void KeyboardMenus::install()
{
    static KeyboardMenus* installed = nullptr;
    // Calls before the application exists do nothing and may be repeated; once installed, further
    // calls have no effect.
    if (installed || !qApp)
        return;
    installed = new KeyboardMenus(qApp);
    qApp->installEventFilter(installed);
}

bool KeyboardMenus::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        lastInputWasKey_ = true;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is ignored, but any other modifier beside Shift rules the shortcut out.
        const bool shiftF10 = key->key() == Qt::Key_F10
                              && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
        QWidget* focused = QApplication::focusWidget();
        // Each key press reaches the filter once per receiver on its way up:
        // only the one to the focused widget asks for the menu.
        if (shiftF10 && focused && watched == focused && !QApplication::activePopupWidget()) {
            const QPoint pos = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, pos, focused->mapToGlobal(pos), key->modifiers());
            QApplication::sendEvent(focused, &menuEvent);
            // The key press stops here, whether or not the widget opened a menu.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        lastInputWasKey_ = false;
        break;
    case QEvent::Show:
        if (lastInputWasKey_ && qobject_cast<QMenu*>(watched))
            highlightFirstItem(watched);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void KeyboardMenus::highlightFirstItem(QObject* object)
{
    // After the menu's own opening, which starts with nothing highlighted.
    QPointer<QMenu> menu = static_cast<QMenu*>(object);
    // The timer runs once control is back in the event loop. With the menu as its context, it does
    // not fire if the menu is destroyed first.
    QTimer::singleShot(0, menu, [menu] {
        // A menu closed meanwhile, or one with an item already highlighted, is left alone.
        if (!menu || !menu->isVisible() || menu->activeAction())
            return;
        const QList<QAction*> actions = menu->actions();
        for (QAction* action : actions)
            if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
                // In a menu of a separator, a disabled item and "Copy", this picks "Copy"; with no
                // usable item nothing is highlighted.
                menu->setActiveAction(action);
                return;
            }
    });
}

} // namespace zuvo
