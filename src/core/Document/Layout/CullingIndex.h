#pragma once
// A spatial hash over world space with square cells: which ids have a stored
// rectangle that meets a given rectangle. Built whole; a live gesture then moves
// the few entries that change with update and remove.
//
// Rectangles much larger than a cell (long connectors, big frames) are filed in
// coarser grids of the same hash (cells 4, 16, … 1024 times as wide), in the
// finest one where they cover at most 2 × 2 cells, so building costs a few cells
// per rectangle however large it is. A rectangle covering more than
// maxCellsPerRect cells of the finest grid is kept in a separate list that every
// query checks.
#include "core/Document/Layout/IDMap.h"
#include "core/Model/Geometry/Rect.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zuvo {

class CullingIndex {
public:
    // The half-open square [column·size, (column+1)·size) × [row·size, (row+1)·size).
    struct Cell {
        std::int64_t column = 0;
        std::int64_t row = 0;
        bool operator==(const Cell&) const = default;
    };
    // The inclusive column and row span of a rectangle.
    struct CellRange {
        std::int64_t firstColumn = 0;
        std::int64_t lastColumn = 0;
        std::int64_t firstRow = 0;
        std::int64_t lastRow = 0;
        // Number of cells, as a double so that huge spans cannot overflow.
        double count() const
        {
            const double columns = static_cast<double>(lastColumn) - static_cast<double>(firstColumn) + 1;
            const double rows = static_cast<double>(lastRow) - static_cast<double>(firstRow) + 1;
            return columns * rows;
        }
        // The same span in the grid whose cells are 4^level times as wide.
        CellRange coarsened(int level) const
        {
            // Floor division by 4^level: an arithmetic shift. Cell (c, r) of a grid
            // lies in cell (c >> 2·level, r >> 2·level) of the coarser one, exactly.
            const int shift = 2 * level;
            return {firstColumn >> shift, lastColumn >> shift, firstRow >> shift, lastRow >> shift};
        }
        bool contains(const Cell& cell) const
        {
            return cell.column >= firstColumn && cell.column <= lastColumn && cell.row >= firstRow
                   && cell.row <= lastRow;
        }
        bool operator==(const CellRange&) const = default;
    };

    static constexpr double maxCellsPerRect = 1024;
    // Grids of cell size cellSize · 4^level for level 0 … levelCount − 1.
    static constexpr int levelCount = 6;

    explicit CullingIndex(double cellSize = 1024);
    CullingIndex(const std::vector<std::pair<std::int64_t, Rect>>& entries, double cellSize);

    double cellSize() const { return cellSize_; }

    // Stores (or replaces) the id's rectangle and files the id under its cells. A
    // null or non-finite rectangle, or one whose cells do not fit 64-bit numbers,
    // is stored but never found.
    void insert(std::int64_t id, const Rect& rect);
    // Moves the id's filings to a new rectangle (stores it when the id is new).
    void update(std::int64_t id, const Rect& rect);
    // Forgets the id and its filings.
    void remove(std::int64_t id);

    // The cells a rectangle covers (right and bottom edges included); none for a
    // null or non-finite rectangle or one whose cell numbers do not fit 64 bits.
    static std::optional<CellRange> cellRange(const Rect& rect, double cellSize);
    // The covered cells column by column, rows ascending within a column; empty
    // when the range is empty or holds more than maxCellsPerRect cells.
    static std::vector<Cell> coveredCells(const Rect& rect, double cellSize);

    // The ids whose stored rectangle intersects the rectangle (touching edges
    // count), each once, in ascending order.
    std::vector<std::int64_t> query(const Rect& rect) const;

    // The rectangle stored for an id, or nullptr.
    const Rect* bounds(std::int64_t id) const;
    // Number of ids stored.
    std::size_t size() const { return ascending_.size() + bounds_.size(); }
    // Ids filed in the separate list of rectangles too large for the grids.
    const std::vector<std::int64_t>& oversized() const { return oversized_; }
    // Number of cells over all grids that hold a filing or held one since the
    // index was built (update and remove leave emptied cells in the table).
    std::size_t cellCount() const { return usedSlots_; }

private:
    static constexpr std::uint32_t none = 0xffffffffu;

    // A standardised rectangle by its edges, for the intersection test of queries.
    struct Box {
        double minX, minY, maxX, maxY;
        // Standardised as Rect::standardized does, so that the edges are those
        // Rect's own intersection test uses.
        static Box of(const Rect& rect)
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
        bool meets(const Box& other) const
        {
            return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
        }
    };
    // One filing of an id in a cell. Left uninitialised when made without
    // values, so that the packed list can be sized before it is filled.
    struct Filing {
        Box box;
        std::int64_t id;
        Filing() {}
        Filing(const Box& box, std::int64_t id) : box(box), id(id) {}
    };
    // A filing made by insert after construction, chained to the cell's previous one.
    struct ChainedFiling {
        Filing filing;
        std::uint32_t next;
    };
    // A non-empty cell of one grid. The filings made while constructing the index
    // sit together in `packed_` (count of them from `begin`), so a query reads
    // them in one run; later insertions are chained from `head`.
    struct Slot {
        std::int64_t column = 0;
        std::int64_t row = 0;
        std::int32_t level = -1; // -1: empty slot
        std::uint32_t begin = 0;
        std::uint32_t count = 0;
        std::uint32_t head = none;
    };
    // The stored rectangle of the id, or nullptr, for both constnesses.
    template <class Self> static auto* storedBounds(Self& self, std::int64_t id);
    // Where a rectangle is filed: nowhere, in the oversized list, or in a range of
    // cells of one grid level.
    struct Placement {
        enum class Kind { nowhere, oversized, cells } kind = Kind::nowhere;
        int level = 0;
        CellRange range;
        Box box{};
    };

    Placement placement(const Rect& rect) const;
    std::optional<CellRange> finestRange(const Rect& rect) const;
    void store(std::int64_t id, const Rect& rect);
    void file(std::int64_t id, const Placement& where);
    // Removes the id's filings made for the placement.
    void unfile(std::int64_t id, const Placement& where);
    // The slot of the cell, made when missing; may grow the table (and then
    // reports the old-to-new slot numbers through `moved` when given).
    std::size_t claimSlot(int level, const Cell& cell, std::vector<std::uint32_t>* moved);
    std::uint32_t slotOf(int level, const Cell& cell) const;
    void growSlots(std::vector<std::uint32_t>* moved);
    std::size_t homeOf(int level, const Cell& cell) const;
    std::size_t slotIndex(int level, const Cell& cell) const;
    template <class F> void forEachFiling(const Slot& slot, F&& f) const;

    double cellSize_;
    double inverseCellSize_ = 0; // 1 / cellSize_ when that is exact (a power of two), else 0
    // The non-empty cells as a hash table probed linearly from homeOf (open
    // addressing): its size is a power of two and at least twice the used slots,
    // and a slot once used is never freed, so a probe ends at the first empty one.
    std::vector<Slot> slots_;
    std::size_t usedSlots_ = 0;
    std::vector<Filing> packed_;
    std::vector<ChainedFiling> chained_;
    std::vector<std::uint32_t> freeChained_; // unlinked entries of chained_, reused first
    // The rectangle stored for each id, each id in one of the two: while the ids
    // arrive in ascending order (as the document's entries normally do) in
    // `ascending_`, found by binary search; the others in `bounds_`.
    std::vector<std::pair<std::int64_t, Rect>> ascending_;
    IDMap<Rect> bounds_;
    std::vector<std::int64_t> oversized_;
    std::vector<Box> oversizedBoxes_; // their rectangles as filed
    bool replaced_ = false;           // some id was stored twice: filings may hold old rectangles
};

} // namespace zuvo
