#pragma once
// Menu commands sent to the keyboard focus and the widgets above it: the
// board canvas answers every command (cut as a copy and a delete), a text
// field or text editor answers the editing ones (undo, redo, cut, copy, paste,
// delete, select all). The first widget of the chain that knows the command
// takes it; when none does, nothing happens.
#include "ui/Canvas/CanvasMenuActions.h"

class QWidget;

namespace zuvo {

// The command sent to the chain that starts at `focus` (the application's focus
// widget when null); false when no widget took it.
bool sendFocusedMenuAction(MenuCommand command, QWidget* focus = nullptr);
// Whether the widget that would take the command can act now.
bool canPerformFocusedMenuAction(MenuCommand command, QWidget* focus = nullptr);

} // namespace zuvo
