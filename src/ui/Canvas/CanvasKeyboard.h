#pragma once
// The canvas view's keyboard: plain keys (editing, Tab cycling, nudging, Space
// for panning, tool letters), the canvas's own Ctrl shortcuts and the menu
// actions that reach the canvas while it has the focus. Keys an open text
// editor passes on, and keys no table here handles, go on to the platform.
#include "ui/Canvas/CanvasMenuActions.h"
#include "ui/Canvas/Editing/CanvasEventRouter.h"

#include <QChar>
#include <QString>

class QEvent;
class QKeyEvent;
class QWidget;

namespace zuvo {

class BoardCanvasViewPrivate;

class CanvasKeyboard {
public:
    // Routes the events QWidget would take first from `widget` (the view).
    CanvasKeyboard(BoardCanvasViewPrivate& d, QWidget* widget);

    // Whether Space is held down (the pointer pans).
    bool isSpaceDown() const { return isSpaceDown_; }
    // The view's key events; false for keys left to the platform.
    bool keyPress(const QKeyEvent& event);
    bool keyRelease(const QKeyEvent& event);
    // Keys and buttons released while another widget has the focus never
    // reach the view: Space is forgotten.
    void focusLost() { isSpaceDown_ = false; }

    void performMenuAction(MenuCommand command);
    bool validateMenuAction(MenuCommand command) const;
    void clipboardCommand(QChar character);

private:
    bool keyDown(const QKeyEvent& event);
    // Runs the canvas's own Ctrl shortcut of a key press; false for other keys.
    bool performShortcutOverride(const QKeyEvent& event);
    // Whether the canvas takes the key at QEvent::ShortcutOverride, ahead of
    // the application's menu shortcuts.
    bool overridesShortcut(const QKeyEvent& event) const;
    bool focusIsInChild() const;
    bool routeEditingEvent(QEvent* event);
    void selectAllItems();

    BoardCanvasViewPrivate& d_;
    bool isSpaceDown_ = false;
    CanvasEventRouter eventRouter_;
};

} // namespace zuvo
