#pragma once
// Snapping geometry for drags and resizes: how far to shift a moving rectangle
// (or the resize pointer) so its nearest edge or centre line meets one of the
// candidates', and which guide lines to show afterwards. World coordinates.
#include "core/Document/Gestures/SnapGuide.h"
#include "core/Model/Geometry/Point.h"
#include "core/Model/Geometry/Rect.h"

#include <utility>
#include <vector>

namespace zuvo {

// The offset that brings the nearest value onto a target, or 0 when no pair is
// within the threshold (inclusive). Among equally near pairs the first found
// wins: earlier values first, then earlier targets.
double bestSnapOffset(const std::vector<double>& values, const std::vector<double>& targets, double threshold);

// Every pair (a, b), with the first list outermost.
std::vector<std::pair<double, double>> snapPairs(const std::vector<double>& first, const std::vector<double>& second);

// The vertical lines (minX, midX, maxX) and horizontal lines (minY, midY, maxY)
// of a rectangle, in that order.
std::vector<double> verticalSnapLines(const Rect& r);
std::vector<double> horizontalSnapLines(const Rect& r);

struct SnapMoveResult {
    std::vector<SnapGuide> guides;
    double dx = 0;
    double dy = 0;
};

// Snaps a moving rectangle against the candidates on both axes independently;
// guides show every alignment of the shifted rectangle with any candidate.
SnapMoveResult snapMove(const std::vector<Rect>& candidates, const Rect& moving, double threshold);

struct SnapResizeResult {
    std::vector<SnapGuide> guides;
    Point point;
};

// Snaps a resize pointer on the axes that are allowed to snap; at most one guide
// per axis and candidate.
SnapResizeResult snapResize(const std::vector<Rect>& candidates, bool snapX, bool snapY, Point point, double threshold);

} // namespace zuvo
