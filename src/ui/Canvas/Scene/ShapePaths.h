#pragma once
// The outline of each ShapeKind as a path in a box (local, y-down coordinates:
// minY is the top edge on screen). Every path uses the non-zero winding rule, so
// overlapping parts (the cloud's lobes) fill as one area.
#include "core/Model/Style/StyleEnums.h"

#include <QPainterPath>
#include <QRectF>

namespace zuvo {

// The outline of `kind` over `box`. The caller keeps `cornerRadius` at most half
// the box's shorter side; 0 gives sharp corners.
QPainterPath shapePath(ShapeKind kind, const QRectF& box, double cornerRadius);

// A block arrow pointing right: shaft half the box height, head from 70 % of the width.
QPainterPath rightArrowPath(const QRectF& box);

// Eight circular lobes round an ellipse plus a centre ellipse.
QPainterPath cloudPath(const QRectF& box);

// The line drawn round `kind` over `box`: the outline itself, except for the
// cloud, whose nine overlapping ellipses are stroked as the edge of their union
// (stroking each whole would draw circles inside the cloud).
QPainterPath shapeOutline(ShapeKind kind, const QPainterPath& filled);

} // namespace zuvo
