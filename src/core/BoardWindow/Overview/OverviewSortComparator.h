#pragma once
// One key of the table overview's sort: a field of the row, how it is compared
// and the direction. The table's columns compare text and colour names by
// Unicode scalar order and types and frame titles as a file browser orders
// names (numbers by value, case ignored).
#include "core/BoardWindow/Overview/BoardOverviewItem.h"

#include <QString>

#include <vector>

namespace zuvo {

enum class OverviewSortField { text, type, frame, colorName };
enum class OverviewSortComparison { unicodeScalars, localizedStandard };

struct OverviewSortComparator {
    OverviewSortField field = OverviewSortField::text;
    OverviewSortComparison comparison = OverviewSortComparison::unicodeScalars;
    bool ascending = true;

    // The comparator of the table column showing `field`.
    static OverviewSortComparator column(OverviewSortField field, bool ascending = true);

    bool operator==(const OverviewSortComparator&) const = default;
};

using OverviewSortOrder = std::vector<OverviewSortComparator>;

// The value of the field that the comparator sorts by (the type's label for types).
QString overviewSortValue(const BoardOverviewItem& item, OverviewSortField field);

// The items sorted by the comparators, the first deciding and each later one
// breaking ties; items equal under all keep their order. An empty order keeps
// the items as they are.
std::vector<BoardOverviewItem> sortedOverviewItems(const std::vector<BoardOverviewItem>& items,
                                                   const OverviewSortOrder& order);

// Compares the canonical composition of both texts code point by code point:
// negative, zero or positive.
int compareUnicodeScalars(const QString& a, const QString& b);

} // namespace zuvo
