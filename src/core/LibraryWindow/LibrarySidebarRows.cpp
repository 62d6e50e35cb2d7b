/*
 * Builds the sidebar list afresh from the spaces, the expanded flag and the trash count, keeping
 * no state between calls. Fixed rows come from two helpers, one for sections and one for rows that
 * open nothing; space rows are filled in place, in the order given.
 */
#include "core/LibraryWindow/LibrarySidebarRows.h"

namespace zuvo {

namespace {

LibrarySidebarRow sectionRow(const char* symbol, const char* title, LibrarySection section, qint64 count = 0)
{
    LibrarySidebarRow row;
    row.symbol = QString::fromLatin1(symbol);
    row.title = QString::fromLatin1(title);
    row.section = section;
    row.count = count;
    return row;
}

// section stays unset, so isSpace() is false for dividers and the header.
LibrarySidebarRow kindRow(LibrarySidebarRow::Kind kind)
{
    LibrarySidebarRow row;
    row.kind = kind;
    if (kind == LibrarySidebarRow::Kind::spacesHeader)
        row.title = QStringLiteral("Spaces");
    return row;
}

} // namespace

std::vector<LibrarySidebarRow> librarySidebarRows(const std::vector<SpaceEntry>& spaces, bool spacesExpanded,
                                                  qint64 trashCount)
{
    std::vector<LibrarySidebarRow> rows{
        sectionRow("go-home", "Home", LibrarySection::home()),
        sectionRow("document-open-recent", "Recent", LibrarySection::recent()),
        sectionRow("star", "Starred", LibrarySection::starred()),
        kindRow(LibrarySidebarRow::Kind::divider),
        kindRow(LibrarySidebarRow::Kind::spacesHeader),
    };
    // Collapsed, the list has 7 rows; expanded with three spaces it has 10, so the index of Trash
    // is not fixed.
    if (spacesExpanded) {
        for (const SpaceEntry& space : spaces) {
            LibrarySidebarRow row;
            row.title = space.name;
            row.section = LibrarySection::space(space.id);
            rows.push_back(row);
        }
    }
    rows.push_back(kindRow(LibrarySidebarRow::Kind::divider));
    rows.push_back(sectionRow("user-trash", "Trash", LibrarySection::trash(), trashCount));
    return rows;
}

} // namespace zuvo
