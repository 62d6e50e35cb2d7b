/*
 * Checks how a LibraryQuery turns a list of board entries into the list shown. The section picks
 * the candidates, the star filter and the search narrow them, and the sort orders what is left,
 * except that Recent and Trash impose their own order. The tests build entries in memory with
 * fixed ids and dates and compare the resulting titles, so membership and order are checked
 * together. The last tests cover the raw values of sorts and filters, and equality and hashing.
 */
#include "core/Library/Browsing/LibraryQuery.h"

#include "LibraryTestSupport.h"

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

QStringList titles(const std::vector<BoardEntry>& entries)
{
    QStringList result;
    for (const auto& e : entries)
        result << e.title;
    return result;
}

// Takes the sort before the search and filter because most tests vary it, while the LibraryQuery
// fields run section, search, filter, sort. Keep the two orders apart when adding a parameter.
LibraryQuery query(LibrarySection section, LibrarySort sort = LibrarySort::name, QString search = {},
                   LibraryFilter filter = LibraryFilter::all)
{
    return LibraryQuery{section, std::move(search), filter, sort};
}

// A small library: two spaces, one board opened, starred, trashed from a space.
std::vector<BoardEntry> library()
{
    // The last argument is the creation date, which also serves as the modification date until a
    // test sets another.
    auto a = boardEntry(1, "Alpha", 10);
    auto b = boardEntry(2, "Beta", 20);
    b.spaceID = uuid(100);
    b.lastOpenedAt = at(50);
    auto c = boardEntry(3, "Gamma", 30);
    c.isStarred = true;
    // Delta is starred, in a space and trashed at once, so it would surface in Home, Starred or
    // space 100 if any of them forgot to leave out trashed boards.
    auto d = boardEntry(4, "Delta", 40);
    d.trashedAt = at(60);
    d.spaceID = uuid(100); // trashed wins over the space
    d.isStarred = true;
    auto e = boardEntry(5, "Epsilon", 50);
    e.spaceID = uuid(200);
    return {a, b, c, d, e};
}

} // namespace

TEST(LibraryQuery, SectionsDecideTheCandidates)
{
    const auto boards = library();
    EXPECT_EQ(titles(query(LibrarySection::home()).apply(boards)), QStringList({"Alpha", "Beta", "Epsilon", "Gamma"}));
    EXPECT_EQ(titles(query(LibrarySection::recent()).apply(boards)), QStringList({"Beta"}));
    EXPECT_EQ(titles(query(LibrarySection::starred()).apply(boards)), QStringList({"Gamma"}));
    EXPECT_EQ(titles(query(LibrarySection::trash()).apply(boards)), QStringList({"Delta"}));
    EXPECT_EQ(titles(query(LibrarySection::space(uuid(100))).apply(boards)), QStringList({"Beta"}));
    EXPECT_EQ(titles(query(LibrarySection::space(uuid(200))).apply(boards)), QStringList({"Epsilon"}));
    // An id that no board refers to gives an empty list, not an error.
    EXPECT_TRUE(query(LibrarySection::space(uuid(300))).apply(boards).empty());
    EXPECT_TRUE(boards[3].isTrashed());
}

TEST(LibraryQuery, StarFilterAppliesInEverySectionTrashIncluded)
{
    auto boards = library();
    // Despite the variable's name this is the most recently trashed board: Zeta at 70, Delta at
    // 60, Eta at 10.
    auto older = boardEntry(6, "Zeta", 0);
    older.trashedAt = at(70);
    auto starredOlder = boardEntry(7, "Eta", 0);
    starredOlder.trashedAt = at(10);
    starredOlder.isStarred = true;
    boards.push_back(older);
    boards.push_back(starredOlder);
    // Delta and Eta are starred too, but being trashed keeps them out of Home.
    EXPECT_EQ(titles(query(LibrarySection::home(), LibrarySort::name, {}, LibraryFilter::starred).apply(boards)),
              QStringList({"Gamma"}));
    // Newest trashed first whatever the sort; unstarred Zeta is filtered out.
    for (auto sort : allLibrarySorts)
        EXPECT_EQ(titles(query(LibrarySection::trash(), sort, {}, LibraryFilter::starred).apply(boards)),
                  QStringList({"Delta", "Eta"}));
    // Sorting by name would give Delta, Eta, Zeta; the trash dates decide instead.
    EXPECT_EQ(titles(query(LibrarySection::trash(), LibrarySort::name).apply(boards)),
              QStringList({"Zeta", "Delta", "Eta"}));
}

TEST(LibraryQuery, SearchIgnoresCaseAndSpellingButNotAccents)
{
    std::vector<BoardEntry> boards{boardEntry(1, "Plan"),
                                   boardEntry(2, "PLANNING"),
                                   boardEntry(3, "Floorplan"),
                                   boardEntry(4, QString::fromUtf8("Pl\u00e4n")),
                                   boardEntry(5, "Roadmap"),
                                   boardEntry(6, QString::fromUtf8("Caf\u00e9")),
                                   boardEntry(7, QString::fromUtf8("CAFE\u0301 notes"))};
    auto q = query(LibrarySection::home(), LibrarySort::name, "plan");
    // The term may match anywhere in the title, so Floorplan is found, while the title with an
    // umlaut is not.
    EXPECT_EQ(titles(q.apply(boards)), QStringList({"Floorplan", "Plan", "PLANNING"}));
    // A decomposed spelling matches the composed one; the plain letter does not.
    q.search = QString::fromUtf8("cafe\u0301");
    // Both accented titles match, although one is stored composed and the other decomposed and in
    // capitals.
    EXPECT_EQ(q.apply(boards).size(), 2u);
    // Trimmed to "cafe", which matches neither title because both carry the accent.
    q.search = "cafe ";
    EXPECT_EQ(titles(q.apply(boards)), QStringList());
    // Trimmed term; blanks only keep everything.
    q.search = "  \n road\t";
    EXPECT_EQ(titles(q.apply(boards)), QStringList({"Roadmap"}));
    q.search = " \n\t ";
    EXPECT_EQ(q.apply(boards).size(), boards.size());
    // Trimming happens while applying; the query keeps the text as typed.
    EXPECT_EQ(q.search, " \n\t ");
}

TEST(LibraryQuery, NameOrderIsNumericCaseInsensitiveThenEarlierCreated)
{
    // Runs of digits compare as numbers, so 2, 9 and 10 come in that order, where a plain text
    // comparison would put Board 10 before Board 2.
    std::vector<BoardEntry> boards{boardEntry(1, "Board 10", 1), boardEntry(2, "board 2", 2),
                                   boardEntry(3, "Board 2", 1), boardEntry(4, "apple", 9), boardEntry(5, "Board 9", 5)};
    const auto q = query(LibrarySection::home(), LibrarySort::name);
    const auto sorted = q.apply(boards);
    EXPECT_EQ(titles(sorted), QStringList({"apple", "Board 2", "board 2", "Board 9", "Board 10"}));
    EXPECT_EQ(sorted[1].id, uuid(3)); // same title: made earlier first
    // The two titles differ only in case, so the creation dates 1 and 2 decide. The reverse call
    // must be false, as a sort needs a strict order.
    EXPECT_TRUE(q.areInIncreasingOrder(boards[2], boards[1]));
    EXPECT_FALSE(q.areInIncreasingOrder(boards[1], boards[2]));
    EXPECT_TRUE(q.areInIncreasingOrder(boards[4], boards[0]));
}

TEST(LibraryQuery, DateOrdersAreNewestFirstWithTheirTieBreaks)
{
    // Last opened falls back to the modification date. Two boards share the opening time 6, and
    // the one modified at 7 beats the one at 0. Boards never opened come last, where 100 beats 0.
    auto never1 = boardEntry(1, "never old", 0);
    auto never2 = boardEntry(2, "never new", 0);
    never2.modifiedAt = at(100);
    auto opened = boardEntry(3, "opened", 0);
    opened.lastOpenedAt = at(5);
    auto openedLater = boardEntry(4, "opened later", 0);
    openedLater.lastOpenedAt = at(6);
    auto sameOpen = boardEntry(5, "same open, modified later", 0);
    sameOpen.lastOpenedAt = at(6);
    sameOpen.modifiedAt = at(7);
    const std::vector<BoardEntry> boards{never1, never2, opened, openedLater, sameOpen};

    EXPECT_EQ(titles(query(LibrarySection::home(), LibrarySort::lastOpened).apply(boards)),
              QStringList({"same open, modified later", "opened later", "opened", "never new", "never old"}));
    // Recent ignores the chosen sort and never-opened boards.
    const auto recent = query(LibrarySection::recent(), LibrarySort::name);
    // The chosen sort stays in the query, but effectiveSort() replaces it for this section.
    EXPECT_EQ(recent.effectiveSort(), LibrarySort::lastOpened);
    EXPECT_EQ(titles(recent.apply(boards)), QStringList({"same open, modified later", "opened later", "opened"}));

    std::vector<BoardEntry> dated{boardEntry(1, "a", 1), boardEntry(2, "b", 3), boardEntry(3, "c", 2),
                                  boardEntry(4, "d", 3)};
    // Moves "a" to the front by modification although it was created first. The others keep 3, 2
    // and 3, so "b" and "d" tie and stay in input order ahead of "c".
    dated[0].modifiedAt = at(9);
    EXPECT_EQ(titles(query(LibrarySection::home(), LibrarySort::created).apply(dated)),
              QStringList({"b", "d", "c", "a"})); // equal dates keep input order
    EXPECT_EQ(titles(query(LibrarySection::home(), LibrarySort::modified).apply(dated)),
              QStringList({"a", "b", "d", "c"}));
}

TEST(LibrarySort, RawValuesAreExact)
{
    // Each sort must survive the trip to its raw value and back.
    for (auto sort : allLibrarySorts)
        EXPECT_EQ(librarySortFromRawValue(rawValue(sort)), sort);
    EXPECT_EQ(rawValue(LibrarySort::lastOpened), "lastOpened");
    // Matching is exact: a capital letter or an empty string yields no value instead of a default.
    EXPECT_FALSE(librarySortFromRawValue("Name"));
    EXPECT_FALSE(librarySortFromRawValue("Modified"));
    EXPECT_FALSE(librarySortFromRawValue(""));
    EXPECT_EQ(libraryFilterFromRawValue("starred"), LibraryFilter::starred);
    EXPECT_FALSE(libraryFilterFromRawValue("Starred"));
}

TEST(LibrarySection, EqualityAndHashFollowTheSpace)
{
    EXPECT_EQ(LibrarySection::space(uuid(1)), LibrarySection::space(uuid(1)));
    EXPECT_FALSE(LibrarySection::space(uuid(1)) == LibrarySection::space(uuid(2)));
    EXPECT_FALSE(LibrarySection::home() == LibrarySection::recent());
    // Equal sections must hash alike to work as keys in a hash container. Different sections may
    // collide, so that is not tested.
    EXPECT_EQ(qHash(LibrarySection::space(uuid(1))), qHash(LibrarySection::space(uuid(1))));
    const LibraryQuery a{LibrarySection::home(), "x", LibraryFilter::all, LibrarySort::name};
    auto b = a;
    EXPECT_EQ(a, b);
    // A change to the search text alone is enough to make two queries unequal.
    b.search = "y";
    EXPECT_FALSE(a == b);
}
