#pragma once
// How the table overview's columns share the width they are given: each
// column has a minimum and an ideal width; below the ideals every column gives
// up the same share of what it has above its minimum, above them the last
// column takes the rest. Only below the sum of the minimums does the table
// need a horizontal scroll bar.
#include <vector>

namespace zuvo {

struct TableColumnWidth {
    int minimum;
    int ideal;
};

std::vector<int> shareTableColumnWidths(int available, const std::vector<TableColumnWidth>& columns);

} // namespace zuvo
