/*
 * Converts the star filter to text and back; reading compares with the written text of each
 * filter, so case matters.
 */
#include "core/Library/Browsing/LibraryFilter.h"

namespace zuvo {

QString rawValue(LibraryFilter filter)
{
    return filter == LibraryFilter::starred ? QStringLiteral("starred") : QStringLiteral("all");
}

std::optional<LibraryFilter> libraryFilterFromRawValue(const QString& raw)
{
    for (LibraryFilter filter : allLibraryFilters)
        if (rawValue(filter) == raw)
            return filter;
    return std::nullopt;
}

} // namespace zuvo
