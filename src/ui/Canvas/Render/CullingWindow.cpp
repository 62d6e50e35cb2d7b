/*
 * Answers view queries from ids and boxes remembered from one wider index query. Each query first
 * checks that the remembered list still covers the view and comes from the same index state,
 * refills it if not, then filters it by box. The list, its window and the state it was read from
 * are replaced together in the refill, so they describe one moment.
 */
#include "ui/Canvas/Render/CullingWindow.h"

#include <cmath>

namespace zuvo {

namespace {

// How far the window reaches beyond the view it was made for.
constexpr double growth = 0.5; // of the view's size, on each side

} // namespace

CullingWindow::Box CullingWindow::Box::of(const Rect& rect)
{
    const Rect r = rect.standardized();
    return {r.minX(), r.minY(), r.maxX(), r.maxY()};
}

std::vector<std::int64_t> CullingWindow::query(const CullingIndex& index, std::int64_t revision, const Rect& visible,
                                               std::vector<std::int64_t>* crossing)
{
    if (crossing)
        crossing->clear();
    // Such a view bypasses the remembered window and leaves it as it was. Every id found counts as
    // crossing, since none was shown to lie inside.
    if (visible.isNull() || !std::isfinite(visible.size.width) || !std::isfinite(visible.size.height)) {
        ++indexQueries_;
        std::vector<std::int64_t> ids = index.query(visible);
        if (crossing)
            *crossing = ids;
        return ids;
    }
    const Box view = Box::of(visible);
    if (!filled_ || index_ != &index || revision_ != revision || indexSize_ != index.size() || !window_.contains(view))
        refill(index, revision, visible);
    std::vector<std::int64_t> ids;
    ids.reserve(entries_.size());
    for (const Entry& entry : entries_)
        if (entry.box.meets(view)) {
            ids.push_back(entry.id);
            if (crossing && !view.contains(entry.box))
                crossing->push_back(entry.id);
        }
    return ids;
}

void CullingWindow::refill(const CullingIndex& index, std::int64_t revision, const Rect& visible)
{
    // A negative inset grows the rectangle: a view from 0 to 100 gives a window from -50 to 150,
    // so pans of up to 50 need no new query.
    const Rect grown = visible.standardized().insetBy(-visible.size.width * growth, -visible.size.height * growth);
    ++indexQueries_;
    const std::vector<std::int64_t> ids = index.query(grown);
    entries_.clear();
    entries_.reserve(ids.size());
    for (const std::int64_t id : ids)
        if (const Rect* bounds = index.bounds(id))
            entries_.push_back({id, Box::of(*bounds)});
    index_ = &index;
    revision_ = revision;
    indexSize_ = index.size();
    window_ = Box::of(grown);
    filled_ = true;
}

void CullingWindow::clear()
{
    filled_ = false;
    index_ = nullptr;
    entries_.clear();
}

} // namespace zuvo
