#include "core/Document/CullingIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace zuvo {

namespace {

// floor(value / cellSize) as a 64-bit cell number, when it is one.
std::optional<std::int64_t> cellNumber(double value, double cellSize)
{
    const double q = value / cellSize;
    // -2^63 is representable exactly; 2^63 is the first value that does not fit.
    constexpr double lowest = -9223372036854775808.0;
    if (!(q >= lowest && q < -lowest))
        return std::nullopt;
    // Truncation is defined in this range; step down for negative fractions.
    auto n = static_cast<std::int64_t>(q);
    if (static_cast<double>(n) > q)
        --n;
    return n;
}

std::uint64_t mix(std::uint64_t x)
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

// Calls f for every cell of the range, column by column, rows ascending; the loops
// stop on the last value so that a range ending at the largest cell number cannot
// overflow.
template <class F> void forEachCell(const CullingIndex::CellRange& range, F&& f)
{
    for (std::int64_t column = range.firstColumn;; ++column) {
        for (std::int64_t row = range.firstRow;; ++row) {
            f(CullingIndex::Cell{column, row});
            if (row == range.lastRow)
                break;
        }
        if (column == range.lastColumn)
            break;
    }
}

std::size_t tableSizeFor(std::size_t count) { return std::bit_ceil(std::max<std::size_t>(16, count * 2)); }

} // namespace

double CullingIndex::CellRange::count() const
{
    const double columns = static_cast<double>(lastColumn) - static_cast<double>(firstColumn) + 1;
    const double rows = static_cast<double>(lastRow) - static_cast<double>(firstRow) + 1;
    return columns * rows;
}

CullingIndex::CellRange CullingIndex::CellRange::coarsened(int level) const
{
    // Floor division by 4^level: an arithmetic shift. Cell (c, r) of a grid lies in
    // cell (c >> 2·level, r >> 2·level) of the coarser one, exactly.
    const int shift = 2 * level;
    return {firstColumn >> shift, lastColumn >> shift, firstRow >> shift, lastRow >> shift};
}

bool CullingIndex::CellRange::contains(const Cell& cell) const
{
    return cell.column >= firstColumn && cell.column <= lastColumn && cell.row >= firstRow
        && cell.row <= lastRow;
}

CullingIndex::CullingIndex(double cellSize) : cellSize_(cellSize) {}

CullingIndex::CullingIndex(const std::vector<std::pair<std::int64_t, Rect>>& entries, double cellSize)
    : cellSize_(cellSize)
{
    // Most rectangles take one cell, and many share theirs.
    bounds_.reserve(entries.size());
    filings_.reserve(entries.size() + entries.size() / 2);
    slots_.resize(tableSizeFor(entries.size() / 2));
    for (const auto& [id, rect] : entries)
        insert(id, rect);
}

std::optional<CullingIndex::CellRange> CullingIndex::cellRange(const Rect& rect, double cellSize)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    if (!(cellSize > 0) || cellSize == inf || rect.origin.x == inf || rect.origin.y == inf)
        return std::nullopt; // no cells, or the null rectangle
    if (!std::isfinite(rect.size.width) || !std::isfinite(rect.size.height))
        return std::nullopt;
    const Box box = Box::of(rect);
    const auto firstColumn = cellNumber(box.minX, cellSize);
    const auto lastColumn = cellNumber(box.maxX, cellSize);
    const auto firstRow = cellNumber(box.minY, cellSize);
    const auto lastRow = cellNumber(box.maxY, cellSize);
    if (!firstColumn || !lastColumn || !firstRow || !lastRow)
        return std::nullopt;
    return CellRange{*firstColumn, *lastColumn, *firstRow, *lastRow};
}

std::vector<CullingIndex::Cell> CullingIndex::coveredCells(const Rect& rect, double cellSize)
{
    std::vector<Cell> result;
    const auto range = cellRange(rect, cellSize);
    if (!range || range->count() > maxCellsPerRect)
        return result;
    result.reserve(static_cast<std::size_t>(range->count()));
    forEachCell(*range, [&](const Cell& cell) { result.push_back(cell); });
    return result;
}

// Standardised as Rect::standardized does, so that the edges are those Rect's
// own intersection test uses.
CullingIndex::Box CullingIndex::Box::of(const Rect& rect)
{
    double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    return {x, y, x + w, y + h};
}

void CullingIndex::insert(std::int64_t id, const Rect& rect)
{
    if (const auto [stored, added] = bounds_.try_emplace(id, rect); !added) {
        stored->second = rect;
        replaced_ = true;
    }

    const auto finest = cellRange(rect, cellSize_);
    if (!finest)
        return;
    const Box box = Box::of(rect);
    if (finest->count() > maxCellsPerRect) {
        oversized_.push_back(id);
        oversizedBoxes_.push_back(box);
        return;
    }
    // The finest grid where the rectangle covers at most 2 × 2 cells; a rectangle
    // within maxCellsPerRect cells always fits the coarsest one.
    for (int level = 0; level < levelCount; ++level) {
        const CellRange range = finest->coarsened(level);
        const bool small = range.lastColumn - range.firstColumn <= 1 && range.lastRow - range.firstRow <= 1;
        if (small || level == levelCount - 1) {
            forEachCell(range, [&](const Cell& cell) { file(level, cell, id, box); });
            return;
        }
    }
}

std::vector<std::int64_t> CullingIndex::query(const Rect& rect) const
{
    std::vector<std::int64_t> found;
    const auto finest = cellRange(rect, cellSize_);
    if (!finest)
        return found;
    const Box queried = Box::of(rect);
    const auto collect = [&](std::uint32_t filing) {
        for (; filing != none; filing = filings_[filing].next)
            if (filings_[filing].box.meets(queried))
                found.push_back(filings_[filing].id);
    };
    for (int level = 0; level < levelCount; ++level) {
        const CellRange range = finest->coarsened(level);
        // A query wider than the index itself walks the stored cells instead, so
        // its cost never exceeds the size of the index.
        if (range.count() <= static_cast<double>(usedSlots_)) {
            forEachCell(range, [&](const Cell& cell) { collect(headOf(level, cell)); });
        } else {
            for (const Slot& slot : slots_)
                if (slot.level == level && range.contains({slot.column, slot.row}))
                    collect(slot.head);
        }
    }
    for (std::size_t i = 0; i < oversized_.size(); ++i)
        if (oversizedBoxes_[i].meets(queried))
            found.push_back(oversized_[i]);

    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // A filing may hold an id's earlier rectangle: judge by the stored one.
    if (replaced_)
        std::erase_if(found, [&](std::int64_t id) { return !bounds(id)->intersects(rect); });
    return found;
}

const Rect* CullingIndex::bounds(std::int64_t id) const
{
    const auto found = bounds_.find(id);
    return found == bounds_.end() ? nullptr : &found->second;
}

void CullingIndex::file(int level, const Cell& cell, std::int64_t id, const Box& box)
{
    if ((usedSlots_ + 1) * 2 > slots_.size())
        growSlots();
    Slot& slot = slots_[slotIndex(level, cell)];
    if (slot.level < 0) {
        slot = Slot{cell.column, cell.row, level, none};
        ++usedSlots_;
    }
    filings_.push_back(Filing{box, id, slot.head});
    slot.head = static_cast<std::uint32_t>(filings_.size() - 1);
}

std::uint32_t CullingIndex::headOf(int level, const Cell& cell) const
{
    if (slots_.empty())
        return none;
    const Slot& slot = slots_[slotIndex(level, cell)];
    return slot.level < 0 ? none : slot.head;
}

// The slot holding the cell, or the empty slot where it belongs.
std::size_t CullingIndex::slotIndex(int level, const Cell& cell) const
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = mix(static_cast<std::uint64_t>(cell.column) * 0x9e3779b97f4a7c15ULL
                        ^ static_cast<std::uint64_t>(cell.row) * 0xc2b2ae3d27d4eb4fULL
                        ^ static_cast<std::uint64_t>(level))
        & mask;
    while (slots_[i].level >= 0
           && (slots_[i].level != level || slots_[i].column != cell.column || slots_[i].row != cell.row))
        i = (i + 1) & mask;
    return i;
}

void CullingIndex::growSlots()
{
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(16, old.size() * 2), Slot{});
    for (const Slot& slot : old)
        if (slot.level >= 0)
            slots_[slotIndex(slot.level, {slot.column, slot.row})] = slot;
}

} // namespace zuvo
