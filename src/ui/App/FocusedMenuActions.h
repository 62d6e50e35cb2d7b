#pragma once
// Menu actions sent by name to the keyboard focus and the widgets above it:
// the board canvas answers its own actions (undo:, copy:, zoomInCanvas:, …),
// a text field or text editor answers the standard editing ones (undo:, redo:,
// cut:, copy:, paste:, delete:, selectAll:). The first widget of the chain
// that knows the action takes it; when none does, nothing happens.
#include <QString>

class QWidget;

namespace zuvo {

namespace FocusedMenuAction {
inline const QString cut = QStringLiteral("cut:");
} // namespace FocusedMenuAction

// The action sent to the chain that starts at `focus` (the application's focus
// widget when null); false when no widget took it.
bool sendFocusedMenuAction(const QString& action, QWidget* focus = nullptr);
// Whether the widget that would take the action can act now.
bool canPerformFocusedMenuAction(const QString& action, QWidget* focus = nullptr);

} // namespace zuvo
