#pragma once
// The menu commands the application's menus send to the widget that has the
// keyboard focus, and the functions that send them to a focused canvas.

namespace zuvo {

class BoardCanvasView;

// The Edit and View commands that act on the keyboard focus. The canvas takes
// all but cut (which the menus make a copy and a delete there); a text field or
// text editor takes the editing ones.
enum class MenuCommand {
    undo,
    redo,
    cut,
    copy,
    paste,
    deleteSelection,
    duplicate,
    selectAll,
    zoomToFit,
    zoomIn,
    zoomOut,
};

// The canvas view that has the keyboard focus, or null.
BoardCanvasView* focusedCanvas();
// Sends the command to the focused canvas; false when no canvas has the focus.
bool sendMenuAction(MenuCommand command);
// Whether the focused canvas enables the command; false when no canvas has the focus.
bool validateFocusedMenuAction(MenuCommand command);

} // namespace zuvo
