/*
 * Checks the order and content of the sidebar rows, and the short texts used for deletion, stars,
 * menus, filters and sorting. The rows are flattened into one string, so a single comparison
 * covers sections, dividers, the spaces header and counts; row identity is then checked by index.
 */
#include "core/LibraryWindow/LibrarySidebarRows.h"
#include "core/LibraryWindow/LibraryWindowText.h"

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

QString describe(const std::vector<LibrarySidebarRow>& rows)
{
    QStringList parts;
    for (const auto& row : rows) {
        switch (row.kind) {
        case LibrarySidebarRow::Kind::divider:
            parts << QStringLiteral("-");
            break;
        // The header is written as fixed text, so its row's own title is not covered by these
        // comparisons.
        case LibrarySidebarRow::Kind::spacesHeader:
            parts << QStringLiteral("[Spaces]");
            break;
        case LibrarySidebarRow::Kind::section:
            // Symbol and count are left out when empty or zero. That is why spaces appear as bare
            // names, and why Trash ends in 3 in one expectation and has no number in the other.
            parts << row.title + (row.symbol.isEmpty() ? QString() : "(" + row.symbol + ")")
                         + (row.count ? QStringLiteral(" %1").arg(row.count) : QString());
            break;
        }
    }
    return parts.join(QStringLiteral(" "));
}

} // namespace

TEST(LibrarySidebarRows, SectionsSpacesAndTrash)
{
    const QUuid work = QUuid::createUuid();
    const std::vector<SpaceEntry> spaces{{work, "Work", {}, 1}, {QUuid::createUuid(), "Ideas", {}, 2}};
    // The second argument says whether the spaces are expanded and the third is the Trash count.
    // Collapsing hides the space names but keeps their header and both dividers.
    EXPECT_EQ(describe(librarySidebarRows(spaces, true, 3)),
              "Home(go-home) Recent(document-open-recent) Starred(star) - [Spaces] Work Ideas - Trash(user-trash) 3");
    EXPECT_EQ(describe(librarySidebarRows(spaces, false, 0)),
              "Home(go-home) Recent(document-open-recent) Starred(star) - [Spaces] - Trash(user-trash)");
    const auto rows = librarySidebarRows(spaces, true, 0);
    // Index 5 is the first space: three sections, a divider and the header come before it. A new
    // fixed row above the spaces would shift it.
    EXPECT_TRUE(rows[5].isSpace());
    EXPECT_EQ(rows[5].section, LibrarySection::space(work));
    EXPECT_FALSE(rows[0].isSpace());
}

TEST(LibraryWindowText, DeleteTitlesAndStarTexts)
{
    // One board has its own wording without a number; larger counts are written as plain digits,
    // so 1234 gets no thousands separator.
    EXPECT_EQ(permanentDeleteTitle(1), "Delete this board permanently?");
    EXPECT_EQ(permanentDeleteTitle(3), "Delete 3 boards permanently?");
    EXPECT_EQ(permanentDeleteTitle(1234), "Delete 1234 boards permanently?");
    EXPECT_EQ(starButtonToolTip(true), "Remove Star");
    EXPECT_EQ(starButtonToolTip(false), "Add Star");
    // The accessible name includes the board's title, which the tooltip lacks, so that buttons on
    // different boards can be told apart.
    EXPECT_EQ(starButtonAccessibleName(true, "Plan"), "Remove star from Plan");
    EXPECT_EQ(starButtonAccessibleName(false, "Plan"), "Star Plan");
    EXPECT_EQ(moreActionsToolTip(), "More actions");
    EXPECT_EQ(moreActionsAccessibleName("Plan"), "More actions for Plan");
    EXPECT_EQ(spacesDisclosureValue(true), "Expanded");
    EXPECT_EQ(spacesDisclosureValue(false), "Collapsed");
    EXPECT_EQ(libraryFilterName(LibraryFilter::starred), "Starred");
    EXPECT_EQ(librarySortName(LibrarySort::modified), "Last modified");
    EXPECT_EQ(librarySortName(LibrarySort::lastOpened), "Last opened");
}
