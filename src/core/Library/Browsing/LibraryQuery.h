#pragma once
// What the boards pane shows: the entries of a section, narrowed by the search
// text and the star filter, in the chosen order.
#include "core/Library/BoardEntry.h"
#include "core/Library/Browsing/LibraryFilter.h"
#include "core/Library/Browsing/LibrarySection.h"
#include "core/Library/Browsing/LibrarySort.h"

#include <vector>

namespace zuvo {

struct LibraryQuery {
    LibrarySection section = LibrarySection::home();
    QString search; // as typed
    LibraryFilter filter = LibraryFilter::all;
    LibrarySort sort = LibrarySort::lastOpened;

    // Recent is always shown by last opening; every other section by sort.
    LibrarySort effectiveSort() const;
    // Whether a is shown before b. Trash is ordered by trashedAt, newest first,
    // whatever the sort.
    bool areInIncreasingOrder(const BoardEntry& a, const BoardEntry& b) const;
    // The displayed list: the entries that pass, stably sorted.
    std::vector<BoardEntry> apply(const std::vector<BoardEntry>& entries) const;

    bool operator==(const LibraryQuery&) const = default;
};

} // namespace zuvo
