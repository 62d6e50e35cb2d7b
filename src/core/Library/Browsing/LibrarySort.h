#pragma once
// The order the user chose for the boards pane.
#include <QString>

#include <array>
#include <optional>

namespace zuvo {

enum class LibrarySort { lastOpened, name, created, modified };

inline constexpr std::array<LibrarySort, 4> allLibrarySorts{LibrarySort::lastOpened, LibrarySort::name,
                                                            LibrarySort::created, LibrarySort::modified};

// "lastOpened", "name", "created", "modified": the value kept under "library.sort".
QString rawValue(LibrarySort sort);
// Exactly one of the four raw values (letter case counts); anything else gives none.
std::optional<LibrarySort> librarySortFromRawValue(const QString& raw);

} // namespace zuvo
