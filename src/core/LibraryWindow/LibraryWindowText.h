#pragma once
// Fixed texts of the library window that depend on a value: the permanent
// delete question, the star button's help and accessibility texts, and the
// names of the filter and sort choices.
#include "core/Library/Browsing/LibraryFilter.h"
#include "core/Library/Browsing/LibrarySort.h"

#include <QString>

namespace zuvo {

// "Delete this board permanently?" for one board, else "Delete 3 boards permanently?".
QString permanentDeleteTitle(qsizetype count);

QString starButtonToolTip(bool isStarred);
QString starButtonAccessibleName(bool isStarred, const QString& title);

QString libraryFilterName(LibraryFilter filter); // "All boards", "Starred"
QString librarySortName(LibrarySort sort);       // "Last opened", "Name", "Created", "Last modified"

} // namespace zuvo
