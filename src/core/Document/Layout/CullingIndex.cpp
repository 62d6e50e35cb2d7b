/*
 * Finds the ids whose rectangles meet a queried one by hashing grid cells to filings, instead of
 * testing every stored rectangle. placement turns a rectangle into a grid level and a cell range;
 * the constructor packs the resulting filings into contiguous runs, while insert, update and
 * remove go through file and unfile, which chain or unlink filings in the same hash slots. query
 * visits every level, gathers filings of both forms and the oversized list, then sorts and
 * deduplicates. Filing, unfiling and querying all derive their cells from finestRange, so they
 * agree on where a rectangle lies.
 */
#include "core/Document/Layout/CullingIndex.h"

#include "core/Model/Items/BitMix.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace zuvo {

namespace {

// floor(q) as a 64-bit cell number, when it is one; q is a coordinate divided by
// the cell size.
std::optional<std::int64_t> cellNumber(double q)
{
    // -2^63 is representable exactly; 2^63 is the first value that does not fit.
    constexpr double lowest = -9223372036854775808.0;
    // Written as a negated conjunction so that NaN, which fails both comparisons, is rejected too;
    // casting it or an infinity to an integer would be undefined.
    if (!(q >= lowest && q < -lowest))
        return std::nullopt;
    // Truncation is defined in this range; step down for negative fractions.
    auto n = static_cast<std::int64_t>(q);
    // -0.5 truncates to 0, which exceeds it, so n becomes -1; -2.0 truncates to itself and stays
    // -2.
    if (static_cast<double>(n) > q)
        --n;
    return n;
}

// 1 / cellSize when multiplying by it gives exactly what dividing by cellSize
// gives: cellSize a power of two whose reciprocal is a normal number. 0 otherwise.
double exactInverse(double cellSize)
{
    if (!std::isnormal(cellSize) || cellSize < 0)
        return 0;
    int exponent = 0;
    // frexp returns a fraction in [0.5, 1), and exactly 0.5 only for a power of two: 1024 is 0.5 ·
    // 2^11, while 1000 gives about 0.977.
    if (std::frexp(cellSize, &exponent) != 0.5)
        return 0;
    const double inverse = 1 / cellSize;
    // A very large power of two such as 2^1023 has a subnormal reciprocal, so callers fall back to
    // division.
    return std::isnormal(inverse) ? inverse : 0;
}

// The four cell numbers of a standardised box, each a quotient by the cell size.
template <class Quotient>
std::optional<CullingIndex::CellRange> rangeOf(double minX, double minY, double maxX, double maxY, Quotient&& quotient)
{
    const auto firstColumn = cellNumber(quotient(minX));
    const auto lastColumn = cellNumber(quotient(maxX));
    const auto firstRow = cellNumber(quotient(minY));
    const auto lastRow = cellNumber(quotient(maxY));
    // One edge without a cell number rejects the whole box. This also catches a NaN or negative
    // infinite origin, which isPlaceable lets through.
    if (!firstColumn || !lastColumn || !firstRow || !lastRow)
        return std::nullopt;
    return CullingIndex::CellRange{*firstColumn, *lastColumn, *firstRow, *lastRow};
}

bool isPlaceable(const Rect& rect, double cellSize)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The negated test also refuses a NaN cell size.
    if (!(cellSize > 0) || cellSize == inf || rect.origin.x == inf || rect.origin.y == inf)
        return false; // no cells, or the null rectangle
    return std::isfinite(rect.size.width) && std::isfinite(rect.size.height);
}

// Calls f for every cell of the range, column by column, rows ascending; the loops
// stop on the last value so that a range ending at the largest cell number cannot
// overflow.
template <class F> void forEachCell(const CullingIndex::CellRange& range, F&& f)
{
    // The range must have first <= last on both axes, since each loop runs its body before testing
    // for the end.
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

// At most half full and a power of two, as the probing mask requires: 10 cells give 20, rounded up
// to 32; few or none give 16.
std::size_t tableSizeFor(std::size_t count) { return std::bit_ceil(std::max<std::size_t>(16, count * 2)); }

} // namespace

// The table stays empty here; the first claimSlot allocates it, and slotOf answers none until
// then.
CullingIndex::CullingIndex(double cellSize) : cellSize_(cellSize), inverseCellSize_(exactInverse(cellSize)) {}

CullingIndex::CullingIndex(const std::vector<std::pair<std::int64_t, Rect>>& entries, double cellSize)
    : CullingIndex(cellSize)
{
    // Most rectangles take one cell, and many share theirs.
    ascending_.reserve(entries.size());
    // Only a first guess: 1000 entries give 512 slots, and claimSlot grows the table if more cells
    // turn up.
    slots_.resize(tableSizeFor(entries.size() / 4));
    // An entry has at most 2 × 2 = 4 filings, so below this bound the total stays under half of
    // what 32 bits can number.
    if (entries.size() > none / 8) { // beyond what the packed numbering can count
        for (const auto& [id, rect] : entries)
            insert(id, rect);
        return;
    }

    // File every rectangle by a counting sort over the cells: count the filings
    // per cell, give each cell its run of `packed_`, then fill the runs.
    struct Pending {
        std::uint32_t slot;
        std::uint32_t entry;
    };
    std::vector<Pending> pending;
    pending.reserve(entries.size() + entries.size() / 2);
    // Filled by claimSlot only when the table grew, so being non-empty means that the slot numbers
    // noted so far are stale.
    std::vector<std::uint32_t> moved;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [id, rect] = entries[i];
        // A repeated id overwrites its stored rectangle but every entry is still filed, which is
        // why store records the replacement for query.
        store(id, rect);
        const Placement where = placement(rect);
        if (where.kind == Placement::Kind::oversized) {
            oversized_.push_back(id);
            oversizedBoxes_.push_back(where.box);
        }
        if (where.kind != Placement::Kind::cells)
            continue;
        forEachCell(where.range, [&](const Cell& cell) {
            // Growth happens before the slot is looked up, so the returned number is already a new
            // one and only the earlier pending filings need translating.
            const std::size_t slot = claimSlot(where.level, cell, &moved);
            if (!moved.empty()) {
                for (Pending& earlier : pending)
                    earlier.slot = moved[earlier.slot];
                moved.clear();
            }
            // During this pass count is a plain tally; the filings themselves are not placed yet.
            ++slots_[slot].count;
            pending.push_back({static_cast<std::uint32_t>(slot), static_cast<std::uint32_t>(i)});
        });
    }
    std::uint32_t next = 0;
    // A running sum turns tallies into run starts: counts 2, 1, 3 give begins 0, 2, 3 and a total
    // of 6. count is then zeroed to serve as the write position of the next pass.
    for (Slot& slot : slots_) {
        if (slot.level < 0)
            continue;
        slot.begin = next;
        next += slot.count;
        slot.count = 0;
    }
    packed_.resize(next);
    for (const Pending& filing : pending) {
        Slot& slot = slots_[filing.slot];
        const auto& [id, rect] = entries[filing.entry];
        // Each write advances count, so after the last filing it is back at the tally and
        // describes the full run.
        packed_[slot.begin + slot.count++] = Filing(Box::of(rect), id);
    }
}

std::optional<CullingIndex::CellRange> CullingIndex::cellRange(const Rect& rect, double cellSize)
{
    if (!isPlaceable(rect, cellSize))
        return std::nullopt;
    const Box box = Box::of(rect);
    // With cell size 1024, x = 1000 and width 100 reach 1100, giving columns 0 to 1. A right edge
    // at exactly 1024 also includes column 1.
    return rangeOf(box.minX, box.minY, box.maxX, box.maxY, [cellSize](double v) { return v / cellSize; });
}

// cellRange(rect, cellSize_), multiplying by the exact inverse where there is one.
std::optional<CullingIndex::CellRange> CullingIndex::finestRange(const Rect& rect) const
{
    if (!isPlaceable(rect, cellSize_))
        return std::nullopt;
    const Box box = Box::of(rect);
    if (inverseCellSize_ != 0) {
        const double inverse = inverseCellSize_;
        return rangeOf(box.minX, box.minY, box.maxX, box.maxY, [inverse](double v) { return v * inverse; });
    }
    const double cellSize = cellSize_;
    return rangeOf(box.minX, box.minY, box.maxX, box.maxY, [cellSize](double v) { return v / cellSize; });
}

std::vector<CullingIndex::Cell> CullingIndex::coveredCells(const Rect& rect, double cellSize)
{
    std::vector<Cell> result;
    const auto range = cellRange(rect, cellSize);
    // Tested on the double before converting or reserving, so a huge span never reaches the
    // allocation.
    if (!range || range->count() > maxCellsPerRect)
        return result;
    result.reserve(static_cast<std::size_t>(range->count()));
    forEachCell(*range, [&](const Cell& cell) { result.push_back(cell); });
    return result;
}

// Constness follows Self, so one search serves both bounds and the mutating methods. A pointer
// into ascending_ lasts only until store appends or remove erases there.
template <class Self> auto* CullingIndex::storedBounds(Self& self, std::int64_t id)
{
    auto& ascending = self.ascending_;
    const auto found = std::lower_bound(ascending.begin(), ascending.end(), id,
                                        [](const auto& entry, std::int64_t key) { return entry.first < key; });
    using Result = decltype(&found->second);
    if (found != ascending.end() && found->first == id)
        return &found->second;
    const auto other = self.bounds_.find(id);
    return other == self.bounds_.end() ? Result{nullptr} : &other->second;
}

void CullingIndex::store(std::int64_t id, const Rect& rect)
{
    // Appending stops for as long as bounds_ holds anything, because a larger id might already be
    // in it and would then be stored twice. Ids 1, 5, 3, 9 leave 1 and 5 in ascending_ and put 3
    // and 9 in bounds_.
    if (bounds_.empty() && (ascending_.empty() || id > ascending_.back().first)) {
        ascending_.emplace_back(id, rect);
        return;
    }
    if (Rect* stored = storedBounds(*this, id)) {
        *stored = rect;
        // The filings of the previous rectangle are not removed here, so the flag makes query
        // recheck its hits; it is never reset.
        replaced_ = true;
        return;
    }
    bounds_.try_emplace(id, rect);
}

// The result depends only on the rectangle and the cell size. unfile relies on this: its callers
// recompute the placement from the stored rectangle and must get the cells that were filed.
CullingIndex::Placement CullingIndex::placement(const Rect& rect) const
{
    Placement result;
    const auto finest = finestRange(rect);
    if (!finest)
        return result;
    result.box = Box::of(rect);
    if (finest->count() > maxCellsPerRect) {
        result.kind = Placement::Kind::oversized;
        return result;
    }
    // The finest grid where the rectangle covers at most 2 × 2 cells; a rectangle
    // within maxCellsPerRect cells always fits the coarsest one.
    for (int level = 0; level < levelCount; ++level) {
        // Columns 0 to 9 in one row become 0 to 2 at level 1, still too wide, and 0 to 0 at level
        // 2, which is chosen.
        const CellRange range = finest->coarsened(level);
        const bool small = range.lastColumn - range.firstColumn <= 1 && range.lastRow - range.firstRow <= 1;
        if (small || level == levelCount - 1) {
            result.kind = Placement::Kind::cells;
            result.level = level;
            result.range = range;
            return result;
        }
    }
    return result;
}

// Does not unfile an id that is already stored; update is the method that takes the old filings
// out.
void CullingIndex::insert(std::int64_t id, const Rect& rect)
{
    store(id, rect);
    file(id, placement(rect));
}

void CullingIndex::update(std::int64_t id, const Rect& rect)
{
    Rect* stored = storedBounds(*this, id);
    if (!stored) {
        insert(id, rect);
        return;
    }
    // Must come before the stored rectangle is overwritten, since the old cells are derived from
    // it. unfile touches neither ascending_ nor bounds_, so the pointer stays valid.
    unfile(id, placement(*stored));
    *stored = rect;
    file(id, placement(rect));
}

void CullingIndex::remove(std::int64_t id)
{
    const Rect* stored = storedBounds(*this, id);
    if (!stored)
        return;
    unfile(id, placement(*stored));
    // storedBounds does not tell which container holds the id, so it is searched again. Erasing in
    // place keeps ascending_ sorted for later searches.
    const auto found = std::lower_bound(ascending_.begin(), ascending_.end(), id,
                                        [](const auto& entry, std::int64_t key) { return entry.first < key; });
    if (found != ascending_.end() && found->first == id)
        ascending_.erase(found);
    else
        bounds_.erase(id);
}

void CullingIndex::file(std::int64_t id, const Placement& where)
{
    if (where.kind == Placement::Kind::oversized) {
        oversized_.push_back(id);
        oversizedBoxes_.push_back(where.box);
    }
    if (where.kind != Placement::Kind::cells)
        return;
    forEachCell(where.range, [&](const Cell& cell) {
        // No slot number is kept from one cell to the next, so a growing table needs no
        // renumbering here.
        Slot& slot = slots_[claimSlot(where.level, cell, nullptr)];
        // The new filing points at the old head and then becomes the head, so adding costs the
        // same however long the chain is.
        const ChainedFiling filing{Filing(where.box, id), slot.head};
        if (freeChained_.empty()) {
            chained_.push_back(filing);
            slot.head = static_cast<std::uint32_t>(chained_.size() - 1);
        } else {
            // Chains link by index, so reusing an entry, or chained_ reallocating, leaves the
            // other links intact.
            slot.head = freeChained_.back();
            freeChained_.pop_back();
            chained_[slot.head] = filing;
        }
    });
}

void CullingIndex::unfile(std::int64_t id, const Placement& where)
{
    if (where.kind == Placement::Kind::oversized) {
        const auto found = std::find(oversized_.begin(), oversized_.end(), id);
        if (found != oversized_.end()) {
            // The box goes first because its position is computed from found, which the erase
            // below invalidates. Both lists must keep matching positions.
            oversizedBoxes_.erase(oversizedBoxes_.begin() + (found - oversized_.begin()));
            oversized_.erase(found);
        }
    }
    if (where.kind != Placement::Kind::cells)
        return;
    forEachCell(where.range, [&](const Cell& cell) {
        const std::uint32_t index = slotOf(where.level, cell);
        if (index == none)
            return;
        Slot& slot = slots_[index];
        // A packed run has no order: the run's last filing fills the gap.
        Filing* run = packed_.data() + slot.begin;
        for (std::uint32_t i = 0; i < slot.count; ++i) {
            if (run[i].id == id) {
                // Removing 7 from a run of 7, 8, 9 leaves 9, 8 with count 2. The vacated place is
                // not refilled, as later filings are chained.
                run[i] = run[--slot.count];
                return;
            }
        }
        // link addresses the number that leads to the current entry, either the slot's head or the
        // previous entry's next, so one assignment unlinks in both cases.
        for (std::uint32_t* link = &slot.head; *link != none; link = &chained_[*link].next) {
            if (chained_[*link].filing.id == id) {
                // The number is saved before the link is overwritten, otherwise the entry could
                // not be reused.
                freeChained_.push_back(*link);
                *link = chained_[*link].next;
                return;
            }
        }
    });
}

template <class F> void CullingIndex::forEachFiling(const Slot& slot, F&& f) const
{
    const Filing* run = packed_.data() + slot.begin;
    for (std::uint32_t i = 0; i < slot.count; ++i)
        f(run[i]);
    for (std::uint32_t chained = slot.head; chained != none; chained = chained_[chained].next)
        f(chained_[chained].filing);
}

std::vector<std::int64_t> CullingIndex::query(const Rect& rect) const
{
    std::vector<std::int64_t> found;
    const auto finest = finestRange(rect);
    if (!finest)
        return found;
    const Box queried = Box::of(rect);
    const auto collect = [&](const Filing& filing) {
        // Sharing a cell is not enough: two rectangles in opposite corners of one cell do not
        // meet, so the edges decide.
        if (filing.box.meets(queried))
            found.push_back(filing.id);
    };
    for (int level = 0; level < levelCount; ++level) {
        // A rectangle is filed at one level only and the query cannot know which, so all are
        // visited. Rectangles that meet share a point, and the cell holding it lies in both
        // ranges.
        const CellRange range = finest->coarsened(level);
        // A query wider than the index itself walks the stored cells instead, so
        // its cost never exceeds the size of the index.
        if (range.count() <= static_cast<double>(usedSlots_)) {
            // With 500 used slots, a query over 100 × 100 finest cells walks the table at level 0
            // (10000 cells) and level 1 (625), but looks cells up from level 2 on (49).
            forEachCell(range, [&](const Cell& cell) {
                if (const std::uint32_t slot = slotOf(level, cell); slot != none)
                    forEachFiling(slots_[slot], collect);
            });
        } else {
            for (const Slot& slot : slots_)
                if (slot.level == level && range.contains({slot.column, slot.row}))
                    forEachFiling(slot, collect);
        }
    }
    for (std::size_t i = 0; i < oversized_.size(); ++i)
        if (oversizedBoxes_[i].meets(queried))
            found.push_back(oversized_[i]);

    // An id can be collected once for each of its up to four cells. Sorting brings the repeats
    // together for unique and gives the promised order.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // A filing may hold an id's earlier rectangle: judge by the stored one.
    if (replaced_)
        std::erase_if(found, [&](std::int64_t id) { return !bounds(id)->intersects(rect); });
    return found;
}

const Rect* CullingIndex::bounds(std::int64_t id) const { return storedBounds(*this, id); }

std::size_t CullingIndex::claimSlot(int level, const Cell& cell, std::vector<std::uint32_t>* moved)
{
    // Growing first keeps at least half the table empty and gives slotIndex a non-empty table.
    // With 16 slots, 8 may be used; the next claim computes 18 > 16 and doubles to 32, even if its
    // cell already exists.
    if ((usedSlots_ + 1) * 2 > slots_.size())
        growSlots(moved);
    const std::size_t index = slotIndex(level, cell);
    Slot& slot = slots_[index];
    if (slot.level < 0) {
        // A zero count means no packed run, so a cell first used after construction holds chained
        // filings only.
        slot = Slot{cell.column, cell.row, level, 0, 0, none};
        ++usedSlots_;
    }
    return index;
}

std::uint32_t CullingIndex::slotOf(int level, const Cell& cell) const
{
    // Without a table the mask in slotIndex would come from size 0 and the probe would read out of
    // bounds.
    if (slots_.empty())
        return none;
    const std::size_t index = slotIndex(level, cell);
    return slots_[index].level < 0 ? none : static_cast<std::uint32_t>(index);
}

// Where the probe for the cell starts.
std::size_t CullingIndex::homeOf(int level, const Cell& cell) const
{
    // The unsigned casts make negative cell numbers and large products wrap in a defined way. The
    // level takes part because equal cell numbers in different grids are different cells.
    return mixBits(static_cast<std::uint64_t>(cell.column) * 0x9e3779b97f4a7c15ULL
                   ^ static_cast<std::uint64_t>(cell.row) * 0xc2b2ae3d27d4eb4fULL ^ static_cast<std::uint64_t>(level))
           & (slots_.size() - 1);
}

// The slot holding the cell, or the empty slot where it belongs.
std::size_t CullingIndex::slotIndex(int level, const Cell& cell) const
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = homeOf(level, cell);
    // All three fields are compared, since different cells can share a home. The mask wraps the
    // probe, from slot 15 to 0 in a table of 16.
    while (slots_[i].level >= 0
           && (slots_[i].level != level || slots_[i].column != cell.column || slots_[i].row != cell.row))
        i = (i + 1) & mask;
    return i;
}

void CullingIndex::growSlots(std::vector<std::uint32_t>* moved)
{
    std::vector<Slot> old = std::move(slots_);
    // The home position depends on the table size, so every used slot must be placed anew instead
    // of extending the table.
    slots_.assign(std::max<std::size_t>(16, old.size() * 2), Slot{});
    if (moved)
        moved->assign(old.size(), none);
    for (std::size_t i = 0; i < old.size(); ++i) {
        const Slot& slot = old[i];
        if (slot.level < 0)
            continue;
        const std::size_t index = slotIndex(slot.level, {slot.column, slot.row});
        // begin, count and head are copied unchanged because packed_ and chained_ do not move;
        // usedSlots_ stays the same as well.
        slots_[index] = slot;
        if (moved)
            (*moved)[i] = static_cast<std::uint32_t>(index);
    }
}

} // namespace zuvo
