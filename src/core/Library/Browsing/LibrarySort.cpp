/*
 * Converts a sort to its stored text and back. The way back compares the text with rawValue of
 * each listed sort, so each spelling is written in one place.
 */
#include "core/Library/Browsing/LibrarySort.h"

namespace zuvo {

QString rawValue(LibrarySort sort)
{
    switch (sort) {
    case LibrarySort::lastOpened:
        return QStringLiteral("lastOpened");
    case LibrarySort::name:
        return QStringLiteral("name");
    case LibrarySort::created:
        return QStringLiteral("created");
    case LibrarySort::modified:
        return QStringLiteral("modified");
    }
    return {};
}

std::optional<LibrarySort> librarySortFromRawValue(const QString& raw)
{
    for (LibrarySort sort : allLibrarySorts)
        if (rawValue(sort) == raw)
            return sort;
    return std::nullopt;
}

} // namespace zuvo
