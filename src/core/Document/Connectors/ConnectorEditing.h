#pragma once
// Connector ends and captions: where a dragged end attaches, the text of a
// connector's first caption and the midpoint of its path, where the caption
// is shown and edited.
#include "core/Document/History/BoardEdit.h"
#include "core/Document/Layout/BoardState.h"
#include "core/Document/Layout/ConnectorGeometry.h"
#include "core/Model/BoardItem.h"
#include "core/Model/JSONValue.h"
#include "core/Model/Geometry/Point.h"

#include <QString>

#include <optional>
#include <vector>

namespace zuvo {

inline constexpr double attachDistancePoints = 14;

// None for connectors, freehand strokes and items without a layout; frames take
// ends only near their outline.
std::optional<AttachCandidate> attachCandidate(const BoardState& state, const BoardItem& item);
// The item (topmost first) and spot an end dropped at the point attaches to.
std::optional<AttachTarget> attachTarget(const BoardState& state, Point point, double zoom);
// The connector item with one end moved: attached to the target, or free at the point.
BoardItem withConnectorEnd(BoardItem item, ConnectorSide side, Point point, const std::optional<AttachTarget>& target);

// The plain text of the first caption; "" when there is none.
QString captionText(const Connector& connector);
// The captions with the first caption's text replaced by plain text; an empty
// text removes the first caption.
JSONArray updatedCaptions(const QString& text, const JSONArray& captions);
// The edit giving the connector's first caption the plain text; none when the id
// is no connector or the text (compared in Unicode form C) is unchanged.
std::optional<BoardEdit> planSetCaptionText(const BoardState& state, std::int64_t id, const QString& text);

std::vector<double> segmentLengths(const std::vector<Point>& points);
// The point halfway along the polyline; the first point of a zero-length one;
// none for no points.
std::optional<Point> polylineMidpoint(const std::vector<Point>& points);

} // namespace zuvo
