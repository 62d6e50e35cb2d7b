#pragma once
// The library's star filter.
#include <QString>

#include <array>
#include <optional>

namespace zuvo {

enum class LibraryFilter { all, starred };

inline constexpr std::array<LibraryFilter, 2> allLibraryFilters{LibraryFilter::all, LibraryFilter::starred};

QString rawValue(LibraryFilter filter);
// Exactly "all" or "starred"; anything else gives none.
std::optional<LibraryFilter> libraryFilterFromRawValue(const QString& raw);

} // namespace zuvo
