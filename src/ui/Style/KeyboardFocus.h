#pragma once
// How the application's own controls show and take the keyboard: the accent
// ring stroked inside a control's bounds while it has the focus, and the key
// that presses a focused button besides Space.
class QKeyEvent;
class QPainter;
class QRectF;

namespace zuvo {

// The 2-pixel accent ring whose outer edge follows the rounded rectangle, with
// a thin line of the surface colour inside it that shows on an accent fill.
void paintFocusRing(QPainter& painter, const QRectF& bounds, double radius = 8);
// Return or Enter pressed, not repeated: a focused button is pressed once per press of the key.
bool isReturnPress(const QKeyEvent& event);

} // namespace zuvo
