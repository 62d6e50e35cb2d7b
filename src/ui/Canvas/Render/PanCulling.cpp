/*
 * Works out which ids start or stop being drawn as the view moves, and merges such a change into a
 * sorted list. For a pan, the difference between the two views is cut into strips, the index names
 * the ids there, and each is tested against the new view and looked up in the old list. A change
 * can also come from comparing two full lists. Nothing is kept between calls, and the id lists
 * must be ascending, because the searches and merges rely on it.
 */
#include "ui/Canvas/Render/PanCulling.h"

#include "core/Document/Layout/DocumentGeometry.h"
#include "ui/Canvas/Render/CullingWindow.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zuvo {

namespace {

using Box = CullingWindow::Box;

bool isFinite(const Rect& rect)
{
    return !rect.isNull() && std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y)
           && std::isfinite(rect.size.width) && std::isfinite(rect.size.height);
}

// Rectangles covering every point of `from` that is not inside `than`, edges
// included: the parts of `from` left, right, above and below `than`.
void appendOutside(const Box& from, const Box& than, double pad, std::vector<Rect>& strips)
{
    // A range turned inside out adds nothing, but one of zero width is kept, since touching edges
    // count as meeting.
    const auto add = [&](double minX, double minY, double maxX, double maxY) {
        if (minX <= maxX && minY <= maxY)
            strips.emplace_back(minX - pad, minY - pad, maxX - minX + 2 * pad, maxY - minY + 2 * pad);
    };
    if (from.minX < than.minX)
        add(from.minX, from.minY, std::min(than.minX, from.maxX), from.maxY);
    if (from.maxX > than.maxX)
        add(std::max(than.maxX, from.minX), from.minY, from.maxX, from.maxY);
    if (from.minY < than.minY)
        add(from.minX, from.minY, from.maxX, std::min(than.minY, from.maxY));
    if (from.maxY > than.maxY)
        add(from.minX, std::max(than.maxY, from.minY), from.maxX, from.maxY);
}

} // namespace

bool drawsInView(std::int64_t id, const Rect& stored, const Rect& visible, const ConnectorPathMap& paths)
{
    const Box view = Box::of(visible);
    const Box box = Box::of(stored);
    if (!box.meets(view))
        return false;
    // A box wholly inside needs no path test; below, an id without a path is judged by its box
    // alone.
    if (view.contains(box))
        return true;
    // A connector's box may meet the view where its path does not (a long
    // diagonal past a corner).
    const auto path = paths.find(id);
    return path == paths.end() || connectorMeetsRect(path->second, visible);
}

std::optional<PanChange> panChange(const CullingIndex& index, const ConnectorPathMap& paths, const Rect& previous,
                                   const Rect& visible, const std::vector<std::int64_t>& shown)
{
    if (!isFinite(previous) || !isFinite(visible))
        return std::nullopt;
    const Box before = Box::of(previous);
    const Box after = Box::of(visible);
    if (!before.meets(after))
        return std::nullopt;
    // A connector's stored box holds its path grown by the margin its test
    // uses, so the strips reach every id whose answer may change; they are
    // padded further against the rounding of rectangles rebuilt from edges.
    double reach = 0;
    for (const Box& box : {before, after})
        for (const double edge : {box.minX, box.minY, box.maxX, box.maxY})
            reach = std::max(reach, std::abs(edge));
    // The second term grows with the coordinates: at an edge of 1,000,000 it adds 0.001.
    const double pad = connectorBoxMargin + reach * 1e-9;
    std::vector<Rect> strips;
    // For views from 0 to 100 and then 30 to 130 across, this adds 100 to 130 and the next call 0
    // to 30, before padding.
    appendOutside(after, before, pad, strips);
    appendOutside(before, after, pad, strips);

    std::vector<std::int64_t> candidates;
    for (const Rect& strip : strips) {
        const std::vector<std::int64_t> found = index.query(strip);
        candidates.insert(candidates.end(), found.begin(), found.end());
    }
    // Strips overlap at corners and a large box may meet several, so an id can be found
    // repeatedly; without this it would be reported more than once. The order also makes both
    // result lists ascending.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    PanChange change;
    for (const std::int64_t id : candidates) {
        const Rect* stored = index.bounds(id);
        const bool was = std::binary_search(shown.begin(), shown.end(), id);
        // An id with no stored rectangle counts as not drawn, so it leaves if it was shown.
        const bool is = stored && drawsInView(id, *stored, visible, paths);
        if (is && !was)
            change.entering.push_back(id);
        else if (was && !is)
            change.leaving.push_back(id);
    }
    return change;
}

PanChange idChange(const std::vector<std::int64_t>& before, const std::vector<std::int64_t>& after)
{
    PanChange change;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(change.entering));
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(change.leaving));
    return change;
}

// Merges in one walk over the three lists: 2, 5, 9 with 3, 12 entering and 5 leaving gives 2, 3,
// 9, 12. The output must not be the shown list itself, as it is cleared first, and an entering id
// already shown would appear twice.
void applyChange(const std::vector<std::int64_t>& shown, const PanChange& change, std::vector<std::int64_t>& out)
{
    out.clear();
    out.reserve(shown.size() + change.entering.size());
    auto entering = change.entering.begin();
    auto leaving = change.leaving.begin();
    for (const std::int64_t id : shown) {
        for (; entering != change.entering.end() && *entering < id; ++entering)
            out.push_back(*entering);
        while (leaving != change.leaving.end() && *leaving < id)
            ++leaving;
        if (leaving != change.leaving.end() && *leaving == id)
            continue;
        out.push_back(id);
    }
    // What remains lies beyond the last shown id, or is the whole entering list when nothing was
    // shown.
    out.insert(out.end(), entering, change.entering.end());
}

} // namespace zuvo
