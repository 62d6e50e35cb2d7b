/*
 * Adds up all minimums and ideals first, then turns each column into one pixel width, in the order
 * given.
 */
#include "ui/BoardWindow/Overview/TableColumnWidths.h"

#include <algorithm>

namespace zuvo {

std::vector<int> shareTableColumnWidths(int available, const std::vector<TableColumnWidth>& columns)
{
    std::vector<int> widths;
    if (columns.empty())
        return widths;
    int minimums = 0;
    int ideals = 0;
    for (const TableColumnWidth& c : columns) {
        minimums += c.minimum;
        ideals += c.ideal;
    }
    if (available >= ideals) {
        for (const TableColumnWidth& c : columns)
            widths.push_back(c.ideal);
        widths.back() += available - ideals;
        return widths;
    }
    const int room = std::max(0, available - minimums);
    const int give = ideals - minimums;
    int used = 0;
    for (const TableColumnWidth& c : columns) {
        // With minimums 50 and 50, ideals 100 and 150 and 161 available, room is 61 and give 150:
        // integer division yields 70 and 90, and the first column ends at 71.
        const int width = c.minimum + (give > 0 ? (c.ideal - c.minimum) * room / give : 0);
        widths.push_back(width);
        used += width;
    }
    // Rounding leaves a few pixels: the first column takes them.
    if (available > minimums)
        widths.front() += available - used;
    return widths;
}

} // namespace zuvo
