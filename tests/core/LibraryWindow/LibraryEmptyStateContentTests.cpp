/*
 * Checks which symbol, title, hint and closing flag are shown when a board list has nothing in it.
 * One table pins the precedence: a non-blank search decides first, then whether the library as a
 * whole is empty, and last the selected section.
 */
#include "core/LibraryWindow/LibraryEmptyStateContent.h"

#include <gtest/gtest.h>

using namespace zuvo;

TEST(LibraryEmptyStateContent, Table)
{
    const QString first = QStringLiteral("Create a blank board, import one, or back up your boards from Miro.");
    const QString spelling = QStringLiteral("Check the spelling or try another title.");
    // A random id is enough, because the expected content for a space does not depend on which
    // space it is.
    const auto space = LibrarySection::space(QUuid::createUuid());
    // The search text is trimmed before it is judged and quoted: "  plan \n" gives a title with
    // just plan in it, and this holds even with the library flag true, while " \n\t" counts as no
    // search. An empty library keeps the section's own symbol but shares one title and hint, and
    // those are the rows where the final flag is true. A missing hint is nullopt, not an empty
    // string.
    const struct {
        const char* name;
        QString search;
        LibrarySection section;
        bool empty;
        LibraryEmptyStateContent expected;
    } cases[] = {
        {"search in Home",
         "plan",
         LibrarySection::home(),
         false,
         {"edit-find", QString::fromUtf8("No results for \u201Cplan\u201D"), spelling, false}},
        {"search trimmed",
         "  plan \n",
         LibrarySection::trash(),
         true,
         {"edit-find", QString::fromUtf8("No results for \u201Cplan\u201D"), spelling, false}},
        {"search in Starred beats the Starred hint",
         "zzz",
         LibrarySection::starred(),
         false,
         {"edit-find", QString::fromUtf8("No results for \u201Czzz\u201D"), spelling, false}},
        {"blank search, empty Home",
         " \n\t",
         LibrarySection::home(),
         true,
         {"no-boards", "No boards yet", first, true}},
        {"empty library in a space", "", space, true, {"no-boards", "No boards yet", first, true}},
        {"empty library in Recent",
         "",
         LibrarySection::recent(),
         true,
         {"document-open-recent", "No boards yet", first, true}},
        {"empty library in Starred", "", LibrarySection::starred(), true, {"star", "No boards yet", first, true}},
        {"empty library in Trash", "", LibrarySection::trash(), true, {"user-trash", "No boards yet", first, true}},
        {"Recent",
         "",
         LibrarySection::recent(),
         false,
         {"document-open-recent", "Nothing opened yet", std::nullopt, false}},
        {"Starred",
         "",
         LibrarySection::starred(),
         false,
         {"star", "No starred boards", QStringLiteral("Star a board to find it here."), false}},
        {"Trash", "", LibrarySection::trash(), false, {"user-trash", "Trash is empty", std::nullopt, false}},
        {"Home", "", LibrarySection::home(), false, {"no-boards", "No boards here", std::nullopt, false}},
        {"a space", "", space, false, {"no-boards", "No boards here", std::nullopt, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(libraryEmptyStateContent(c.search, c.section, c.empty), c.expected) << c.name;
}
