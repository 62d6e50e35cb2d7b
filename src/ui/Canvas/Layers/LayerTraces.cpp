/*
 * Keeps layer traces in an array, with a grid of cells as an index over their extents. An id leads
 * through slots_ to an index that is shared by traces_, extents_ and seen_ and is what the cell
 * lists and wide_ hold, so moving a trace means correcting all of them. The cells a trace is filed
 * under are not stored but worked out again from extents_, so that entry must stay as it is
 * between file and unfile. A search takes candidates from the grid, or from the whole array for a
 * large area, and then tests their real extents.
 */
#include "ui/Canvas/Layers/LayerTraces.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zuvo {

namespace {

// The same test as QRectF::intersects, kept inline for the scans of many traces.
bool meets(const QRectF& a, const QRectF& b)
{
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom() && !a.isEmpty()
           && !b.isEmpty();
}

// Floor, not truncation, keeps the cells either side of zero apart: -1 falls in cell -1 and 1 in
// cell 0. The clamp keeps the cast defined, and right - left + 1 within an int even for the widest
// range.
int cellIndex(double coordinate)
{
    constexpr double limit = std::numeric_limits<int>::max() / 2;
    return int(std::clamp(std::floor(coordinate / LayerTraces::cellSize), -limit, limit));
}

// Fills the hole with the last entry, so the lists keep no order.
void dropIndex(std::vector<std::size_t>& list, std::size_t index)
{
    if (const auto found = std::find(list.begin(), list.end(), index); found != list.end()) {
        *found = list.back();
        list.pop_back();
    }
}

} // namespace

bool LayerPlace::sameAs(const LayerPlace& other) const
{
    // Only the position is given this tolerance; z and pixelRatio must match exactly.
    constexpr double rounding = 1e-6;
    return std::abs(position.x() - other.position.x()) < rounding
           && std::abs(position.y() - other.position.y()) < rounding && bounds == other.bounds && z == other.z
           && transform == other.transform && pixelRatio == other.pixelRatio;
}

LayerTraces::CellRange LayerTraces::cellsOf(const QRectF& rect)
{
    if (rect.isEmpty() || !std::isfinite(rect.left()) || !std::isfinite(rect.right()) || !std::isfinite(rect.top())
        || !std::isfinite(rect.bottom()))
        return {};
    // The far edges are inclusive: an extent from 0 to 128 is filed under cells 0 and 1, which
    // costs a candidate at most, as meeting tests the extent itself.
    return {cellIndex(rect.left()), cellIndex(rect.top()), cellIndex(rect.right()), cellIndex(rect.bottom())};
}

std::int64_t LayerTraces::cellKey(int column, int row)
{
    // The row goes through uint32 so that a negative one does not spread its sign over the
    // column's upper half.
    return (std::int64_t(column) << 32) ^ std::int64_t(std::uint32_t(row));
}

const LayerTrace* LayerTraces::find(std::int64_t id) const
{
    const auto slot = slots_.find(id);
    return slot == slots_.end() ? nullptr : &traces_[slot->second];
}

void LayerTraces::put(const LayerTrace& trace)
{
    // The size before the push is the index a new trace will get.
    const auto [slot, added] = slots_.try_emplace(trace.id, traces_.size());
    if (added) {
        traces_.push_back(trace);
        extents_.push_back(trace.extent);
        // Zero matches no search, as meeting never runs with search_ at zero.
        seen_.push_back(0);
    } else {
        // Must come before the extent is overwritten: the old extent tells which cells to leave.
        unfile(slot->second);
        traces_[slot->second] = trace;
        extents_[slot->second] = trace.extent;
    }
    file(slot->second);
}

std::optional<QRectF> LayerTraces::erase(std::int64_t id)
{
    const auto slot = slots_.find(id);
    if (slot == slots_.end())
        return std::nullopt;
    const std::size_t index = slot->second;
    const QRectF extent = traces_[index].extent;
    slots_.erase(slot);
    unfile(index);
    // The last trace fills the gap.
    const std::size_t last = traces_.size() - 1;
    if (index != last) {
        // Needs `index` already unfiled, or a list could hold it twice, and the last extent still
        // in its old place.
        refile(last, index);
        traces_[index] = traces_.back();
        extents_[index] = extents_.back();
        seen_[index] = seen_.back();
        slots_[traces_[index].id] = index;
    }
    traces_.pop_back();
    extents_.pop_back();
    seen_.pop_back();
    return extent;
}

void LayerTraces::erase(const std::vector<std::int64_t>& ids, const std::function<void(const LayerTrace&)>& erased)
{
    // One at a time, each costs a walk of its cells' lists and of those of
    // the trace that fills its gap; a sweep costs filing what stays once.
    constexpr std::size_t sweepShare = 8;
    // With 1000 traces, 124 ids go one at a time (992 < 1000) and 125 start a sweep.
    if (ids.size() * sweepShare < traces_.size()) {
        for (const std::int64_t id : ids) {
            const auto slot = slots_.find(id);
            if (slot == slots_.end())
                continue;
            // A copy, since the erase below puts another trace in this slot or removes it.
            const LayerTrace trace = traces_[slot->second];
            erase(id);
            erased(trace);
        }
        return;
    }
    std::vector<bool> leaving(traces_.size(), false);
    for (const std::int64_t id : ids) {
        const auto slot = slots_.find(id);
        if (slot == slots_.end())
            continue;
        leaving[slot->second] = true;
        // Called before the arrays close up, so `erased` must not add or drop traces here:
        // `leaving` and the slots still count by the old indexes. An id listed twice is skipped
        // the second time, its slot being gone.
        erased(traces_[slot->second]);
        slots_.erase(slot);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < traces_.size(); ++i) {
        if (leaving[i])
            continue;
        if (kept != i) {
            // `kept` never passes `i`, so no trace is overwritten before it is read.
            traces_[kept] = std::move(traces_[i]);
            extents_[kept] = extents_[i];
            slots_[traces_[kept].id] = kept;
        }
        ++kept;
    }
    traces_.resize(kept);
    extents_.resize(kept);
    // The cells still hold the old indexes, so all filing is rebuilt; seen_ is sized again there
    // too.
    fileAll();
}

void LayerTraces::fileAll()
{
    cells_.clear();
    wide_.clear();
    seen_.assign(traces_.size(), 0);
    search_ = 0;
    for (std::size_t i = 0; i < traces_.size(); ++i)
        file(i);
}

void LayerTraces::clear()
{
    traces_.clear();
    extents_.clear();
    slots_.clear();
    cells_.clear();
    wide_.clear();
    seen_.clear();
}

void LayerTraces::file(std::size_t index)
{
    const CellRange range = cellsOf(extents_[index]);
    if (range.count() == 0)
        return;
    // An extent of 1000 by 1000 at the origin spans cells 0 to 7 each way, 64 in all, and is still
    // filed by cell; at 1024 wide it reaches column 8, and 9 × 8 = 72 makes it wide.
    if (range.count() > maxCells) {
        wide_.push_back(index);
        return;
    }
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column)
            cells_[cellKey(column, row)].push_back(index);
}

void LayerTraces::unfile(std::size_t index)
{
    const CellRange range = cellsOf(extents_[index]);
    if (range.count() == 0)
        return;
    if (range.count() > maxCells) {
        dropIndex(wide_, index);
        return;
    }
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column) {
            const auto cell = cells_.find(cellKey(column, row));
            if (cell == cells_.end())
                continue;
            dropIndex(cell->second, index);
            // Dropping empty cells keeps cells_.size() the number of occupied ones, which meeting
            // weighs its area against.
            if (cell->second.empty())
                cells_.erase(cell);
        }
}

void LayerTraces::refile(std::size_t from, std::size_t to)
{
    const auto rename = [&](std::vector<std::size_t>& list) { std::replace(list.begin(), list.end(), from, to); };
    const CellRange range = cellsOf(extents_[from]);
    if (range.count() == 0)
        return;
    if (range.count() > maxCells) {
        rename(wide_);
        return;
    }
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column)
            if (const auto cell = cells_.find(cellKey(column, row)); cell != cells_.end())
                rename(cell->second);
}

std::vector<std::size_t> LayerTraces::meeting(const std::vector<QRectF>& area) const
{
    std::vector<std::size_t> found;
    const auto meetsArea = [&](std::size_t i) {
        return std::any_of(area.begin(), area.end(), [&](const QRectF& r) { return meets(r, extents_[i]); });
    };
    // A large area (a whole view, many tiles) meets most cells: one pass over
    // every trace is cheaper than visiting each cell.
    long long cells = 0;
    for (const QRectF& rect : area)
        cells += cellsOf(rect).count();
    if (cells > (long long)(cells_.size() / 2)) {
        for (std::size_t i = 0; i < extents_.size(); ++i)
            if (meetsArea(i))
                found.push_back(i);
        return found;
    }
    // Each search has its own number, so seen_ needs no clearing between searches. Both are
    // written in a const method, so two threads must not search the same object at once.
    if (++search_ == 0) { // wrapped: forget every earlier search
        std::fill(seen_.begin(), seen_.end(), 0);
        search_ = 1;
    }
    const auto visit = [&](std::size_t i) {
        if (seen_[i] == search_)
            return;
        // Marked before the test, so a trace that fails it is not tested again from its other
        // cells.
        seen_[i] = search_;
        if (meetsArea(i))
            found.push_back(i);
    };
    for (const std::size_t i : wide_)
        visit(i);
    for (const QRectF& rect : area) {
        const CellRange range = cellsOf(rect);
        for (int row = range.top; row <= range.bottom; ++row)
            for (int column = range.left; column <= range.right; ++column)
                if (const auto cell = cells_.find(cellKey(column, row)); cell != cells_.end())
                    for (const std::size_t i : cell->second)
                        visit(i);
    }
    return found;
}

} // namespace zuvo
