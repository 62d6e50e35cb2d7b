/*
 * Plans connector edits without touching the board: the functions read a BoardState or work on
 * copies and return the result. For a dragged end, attachTarget gathers candidates from the items
 * and picks one, and withConnectorEnd writes that target or the free point. For captions,
 * planSetCaptionText compares the new text with captionText and wraps the output of
 * updatedCaptions in an edit only when they differ.
 */
#include "core/Document/Connectors/ConnectorEditing.h"

#include "core/Model/RichText/RichText.h"

#include <cmath>

namespace zuvo {

std::optional<AttachCandidate> attachCandidate(const BoardState& state, const BoardItem& item)
{
    if (item.connector || item.kind == ItemKind::paint)
        return std::nullopt;
    const ItemLayout* layout = state.layoutOf(item.id);
    if (!layout)
        return std::nullopt;
    return AttachCandidate{item.id, *layout, item.kind == ItemKind::frame};
}

std::optional<AttachTarget> attachTarget(const BoardState& state, Point point, double zoom)
{
    // Dividing by the zoom keeps the reach constant on screen: at zoom 2 it is 7 board units.
    const double distance = attachDistancePoints / zoom;
    if (!(zoom > 0) || !std::isfinite(distance) || !point.isFinite())
        return std::nullopt;
    std::vector<AttachCandidate> candidates;
    // Walking from the last item to the first puts the topmost candidates first.
    for (auto it = state.items.rbegin(); it != state.items.rend(); ++it)
        if (auto candidate = attachCandidate(state, *it))
            candidates.push_back(std::move(*candidate));
    return findAttachCandidate(candidates, point, distance, distance);
}

BoardItem withConnectorEnd(BoardItem item, ConnectorSide side, Point point, const std::optional<AttachTarget>& target)
{
    if (!item.connector)
        return item;
    ConnectorEnd& end = side == ConnectorSide::start ? item.connector->start : item.connector->end;
    // The end is replaced whole, so a free end also loses the id of the item it was attached to.
    if (target)
        end = ConnectorEnd{target->point.x, target->point.y, target->id};
    else
        end = ConnectorEnd{point.x, point.y, std::nullopt};
    return item;
}

QString captionText(const Connector& connector)
{
    if (connector.captions.empty())
        return {};
    const JSONValue* text = connector.captions[0].member(QStringLiteral("text"));
    const QString* html = text ? text->asString() : nullptr;
    return html ? RichText::plainText(*html) : QString();
}

JSONArray updatedCaptions(const QString& text, const JSONArray& captions)
{
    JSONArray result = captions;
    if (text.isEmpty()) {
        if (!result.empty())
            result.remove(0);
        return result;
    }
    TextRun run;
    run.text = text;
    const QString html = RichText::html({run});
    if (result.empty()) {
        result.append(JSONObject{{"text", html}, {"position", 0.5}});
    } else if (const JSONObject* first = result[0].asObject()) {
        // Changing a copy of the existing object keeps its other members, such as the position; an
        // entry that is no object is replaced by a new caption below.
        JSONObject caption = *first;
        caption.set(QStringLiteral("text"), html);
        result.set(0, std::move(caption));
    } else {
        result.set(0, JSONObject{{"text", html}, {"position", 0.5}});
    }
    return result;
}

std::vector<double> segmentLengths(const std::vector<Point>& points)
{
    std::vector<double> lengths;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        lengths.push_back(distance(points[i], points[i + 1]));
    return lengths;
}

std::optional<Point> polylineMidpoint(const std::vector<Point>& points)
{
    if (points.empty())
        return std::nullopt;
    const auto lengths = segmentLengths(points);
    double total = 0;
    for (const double d : lengths)
        total += d;
    if (!(total > 0))
        return points.front();
    double remaining = total / 2;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const double d = lengths[i];
        // For segments of 4 and 6, half the total is 5: the first segment is passed, leaving 1,
        // and the point lies 1/6 along the second.
        if (d >= remaining && d > 0)
            return points[i] + (points[i + 1] - points[i]) * (remaining / d);
        remaining -= d;
    }
    // Rounding in the subtractions can carry the remainder past the last segment; the last point
    // then serves.
    return points.back();
}

std::optional<BoardEdit> planSetCaptionText(const BoardState& state, std::int64_t id, const QString& text)
{
    const BoardItem* found = state.item(id);
    if (!found || !found->connector)
        return std::nullopt;
    // An accented letter typed as one code point or as a letter plus a combining mark counts as
    // the same text, so no edit arises from that difference alone.
    const auto canonical = [](const QString& s) { return s.normalized(QString::NormalizationForm_C); };
    if (canonical(captionText(*found->connector)) == canonical(text))
        return std::nullopt;
    BoardItem after = *found;
    after.connector->captions = updatedCaptions(text, found->connector->captions);
    BoardEdit edit;
    edit.setChange(id, *found, std::move(after));
    return edit;
}

} // namespace zuvo
