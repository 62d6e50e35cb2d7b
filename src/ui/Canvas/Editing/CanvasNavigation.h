#pragma once
// How the canvas's viewport moves: zooming by a factor about an anchor (the world
// point under the anchor stays put), panning by a view-point delta, and turning
// wheel and pinch input into deltas and factors. Anchors and deltas are in view
// points measured from the view's top-left corner.
#include "core/Document/Layout/Viewport.h"
#include "core/Model/Geometry/Point.h"

#include <QPoint>

namespace zuvo {

// One notch of a mouse wheel: Qt reports 120 angle units, which scroll this many
// view points.
inline constexpr double wheelAngleUnitsPerNotch = 120;
inline constexpr double wheelPointsPerNotch = 40;
// Zoom keys, menu items and the zoom bar step by these factors.
inline constexpr double zoomInFactor = 1.25;
inline constexpr double zoomOutFactor = 0.8;

// Zoom clamped to 0.02 … 10 after multiplying by the factor; the origin moves so
// that the world point under the anchor stays under it.
Viewport zoomedAbout(const Viewport& viewport, Point anchor, double factor);
// The origin moved against the delta (divided by the zoom before clamping), then
// the zoom clamped: the board follows the pointer or the wheel.
Viewport panned(const Viewport& viewport, Point delta);

// A wheel event's scroll in view points: the pixel delta when the device gives
// one (touchpads), else the angle delta converted at 40 points per notch. With
// `sideways` (Shift held) a purely vertical scroll runs horizontally, as a
// desktop mouse wheel does.
Point wheelScrollDelta(QPoint angleDelta, QPoint pixelDelta, bool sideways = false);
// One Ctrl-wheel notch zooms by this factor: fine enough to aim at a spot.
inline constexpr double wheelZoomPerNotch = 1.15;
// A Ctrl-wheel event's vertical zoom scroll in points: a touchpad's pixel delta
// as given (proportional to the finger's travel), else the angle delta at the
// rate that makes one notch zoom by `wheelZoomPerNotch`.
double wheelZoomScroll(QPoint angleDelta, QPoint pixelDelta);
// Ctrl-wheel zoom: e raised to (vertical scroll in points × 0.01).
double wheelZoomFactor(double scrollY);
// Pinch zoom: 1 + the gesture's magnification step.
double pinchZoomFactor(double magnification);

} // namespace zuvo
