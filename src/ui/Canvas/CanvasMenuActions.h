#pragma once
// The menu actions the application's menus send to the canvas that has the
// keyboard focus, by name, and the function that sends them.
#include <QLatin1StringView>
#include <QString>

namespace zuvo {

class BoardCanvasView;

namespace CanvasMenuAction {
inline constexpr QLatin1StringView undo{"undo:"};
inline constexpr QLatin1StringView redo{"redo:"};
inline constexpr QLatin1StringView copy{"copy:"};
inline constexpr QLatin1StringView paste{"paste:"};
inline constexpr QLatin1StringView deleteSelection{"delete:"};
inline constexpr QLatin1StringView duplicate{"duplicate:"};
inline constexpr QLatin1StringView selectAll{"selectAll:"};
inline constexpr QLatin1StringView zoomToFitCanvas{"zoomToFitCanvas:"};
inline constexpr QLatin1StringView zoomInCanvas{"zoomInCanvas:"};
inline constexpr QLatin1StringView zoomOutCanvas{"zoomOutCanvas:"};
} // namespace CanvasMenuAction

// The canvas view that has the keyboard focus, or null.
BoardCanvasView* focusedCanvas();
// Sends the action to the focused canvas; false when no canvas has the focus.
bool sendMenuAction(const QString& action);
// Whether the focused canvas enables the action; false when no canvas has the focus.
bool validateFocusedMenuAction(const QString& action);

} // namespace zuvo
