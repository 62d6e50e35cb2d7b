#pragma once
// A spatial hash over world space with square cells: which ids have a stored
// rectangle that meets a given rectangle. Built whole, then only read.
//
// Rectangles much larger than a cell (long connectors, big frames) are filed in
// coarser grids of the same hash (cells 4, 16, … 1024 times as wide), in the
// finest one where they cover at most 2 × 2 cells, so building costs a few cells
// per rectangle however large it is. A rectangle covering more than
// maxCellsPerRect cells of the finest grid is kept in a separate list that every
// query checks.
#include "core/Document/IDMap.h"
#include "core/Model/Rect.h"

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
        double count() const;
        // The same span in the grid whose cells are 4^level times as wide.
        CellRange coarsened(int level) const;
        bool contains(const Cell& cell) const;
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
    std::size_t size() const { return bounds_.size(); }
    // Ids filed in the separate list of rectangles too large for the grids.
    const std::vector<std::int64_t>& oversized() const { return oversized_; }
    // Number of non-empty cells over all grids.
    std::size_t cellCount() const { return usedSlots_; }

private:
    static constexpr std::uint32_t none = 0xffffffffu;

    // A standardised rectangle by its edges, for the intersection test of queries.
    struct Box {
        double minX, minY, maxX, maxY;
        static Box of(const Rect& rect);
        bool meets(const Box& other) const
        {
            return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
        }
    };
    // One filing of an id in a cell, chained to the cell's previous one.
    struct Filing {
        Box box;
        std::int64_t id;
        std::uint32_t next;
    };
    // A non-empty cell of one grid: the head of its chain of filings.
    struct Slot {
        std::int64_t column = 0;
        std::int64_t row = 0;
        std::int32_t level = -1; // -1: empty slot
        std::uint32_t head = none;
    };

    void file(int level, const Cell& cell, std::int64_t id, const Box& box);
    std::uint32_t headOf(int level, const Cell& cell) const;
    void growSlots();
    std::size_t slotIndex(int level, const Cell& cell) const;

    double cellSize_;
    std::vector<Slot> slots_; // open addressing, size a power of two
    std::size_t usedSlots_ = 0;
    std::vector<Filing> filings_;
    IDMap<Rect> bounds_; // the rectangle stored for each id
    std::vector<std::int64_t> oversized_;
    std::vector<Box> oversizedBoxes_; // their rectangles as filed
    bool replaced_ = false; // some id was stored twice: filings may hold old rectangles
};

} // namespace zuvo
