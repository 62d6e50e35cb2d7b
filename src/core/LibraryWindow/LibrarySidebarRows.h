#pragma once
// The rows of the library sidebar's sections list, top to bottom: Home,
// Recent, Starred, a divider, the Spaces header, the spaces while the group is
// expanded, a divider and Trash.
#include "core/Library/Browsing/LibrarySection.h"
#include "core/Library/SpaceEntry.h"

#include <QString>

#include <optional>
#include <vector>

namespace zuvo {

struct LibrarySidebarRow {
    enum class Kind { section, divider, spacesHeader };
    Kind kind = Kind::section;
    QString symbol; // empty: no symbol (space rows)
    QString title;  // a space's name as stored: drawn as plain text
    std::optional<LibrarySection> section;
    qint64 count = 0; // shown when 1 or more (Trash)

    bool isSpace() const { return section && section->kind() == LibrarySection::Kind::space; }
    bool operator==(const LibrarySidebarRow&) const = default;
};

std::vector<LibrarySidebarRow> librarySidebarRows(const std::vector<SpaceEntry>& spaces, bool spacesExpanded,
                                                  qint64 trashCount);

} // namespace zuvo
