#pragma once
// Fixed texts of the library window that depend on a value: the permanent
// delete question, the star and "More actions" buttons' help and accessibility
// texts, the Spaces disclosure's value, and the names of the filter and sort
// choices.
#include "core/Library/Browsing/LibraryFilter.h"
#include "core/Library/Browsing/LibrarySort.h"

#include <QString>

namespace zuvo {

// "Delete this board permanently?" for one board, else "Delete 3 boards permanently?".
QString permanentDeleteTitle(qsizetype count);

QString starButtonToolTip(bool isStarred);
QString starButtonAccessibleName(bool isStarred, const QString& title);
// A row's "More actions" menu button: "More actions", and "More actions for <title>".
QString moreActionsToolTip();
QString moreActionsAccessibleName(const QString& title);
// The Spaces disclosure's accessibility value: "Expanded" or "Collapsed".
QString spacesDisclosureValue(bool expanded);

QString libraryFilterName(LibraryFilter filter); // "All boards", "Starred"
QString librarySortName(LibrarySort sort);       // "Last opened", "Name", "Created", "Last modified"

} // namespace zuvo
