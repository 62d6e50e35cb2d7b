/*
 * Checks how the CSV text of a Miro table export turns into Kanban columns and how its dates turn
 * into readable text. The table tests pass whole CSV strings to kanbanColumnsFromCSV and compare
 * the returned columns and cards by equality, with expected cards made by a small builder. Refused
 * input goes through a helper that demands one particular LibraryError. Column order is part of
 * what is checked: To Do, Doing and Done lead even when empty, and other statuses follow in order
 * of first appearance. The date rules are tested on their own first, then once more inside full
 * cards.
 */
#include "core/Import/Tables/MiroDate.h"
#include "core/Import/Tables/MiroTableExport.h"
#include "core/Model/Files/LibraryError.h"

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

using Card = KanbanContent::Card;
using Column = KanbanContent::Column;

// Fields not set here stay at their defaults, which is what a card read from blank or absent cells
// has to equal.
Card card(QString title, bool description = false)
{
    Card c;
    c.title = std::move(title);
    c.hasDescription = description;
    return c;
}

std::vector<QString> titles(const std::vector<Column>& columns)
{
    std::vector<QString> result;
    for (const Column& c : columns)
        result.push_back(c.title);
    return result;
}

// Passes when the call throws a LibraryError equal to the expected one. A normal return is
// recorded as a failure, and an exception of another type is not caught here, so it fails the
// calling test.
void expectThrows(const QString& text, const LibraryError& expected)
{
    try {
        kanbanColumnsFromCSV(text);
        ADD_FAILURE() << "no error for " << text.toStdString();
    } catch (const LibraryError& e) {
        EXPECT_EQ(e, expected) << text.toStdString();
    }
}

} // namespace

TEST(MiroDate, FormatsTheDayAtTheStart)
{
    // The first ten characters must have the exact shape of four, two and two digits joined by
    // hyphens, and must name a real day; what follows them is ignored. "2024-03-0" is one
    // character short, "2024-3-05x" has ten characters but the wrong shape, and "2024-02-30" has
    // the shape but no such day. Year 0999 keeps its leading zero.
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        {"2024-03-05", "Mar 5, 2024"},
        {"2024-03-05T16:30:00Z", "Mar 5, 2024"},
        {"2024-12-31 and more", "Dec 31, 2024"},
        {"2024-03-0", std::nullopt},
        {"0999-01-02", "Jan 2, 0999"},
        {"2024-3-05x", std::nullopt},
        {"2024/03/05", std::nullopt},
        {"+024-03-05", std::nullopt},
        {"05/01/2024", std::nullopt},
        {"2024-02-30", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"", std::nullopt},
        {QString::fromUtf8("2024-03-05\xCC\x81"), std::nullopt}, // a mark joins the tenth character
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(formatMiroDate(text), expected) << text.toStdString();
}

TEST(MiroDate, JoinsRanges)
{
    EXPECT_EQ(miroDateRange("2024-01-05", "2024-01-07"), QString::fromUtf8("Jan 5, 2024 \u2013 Jan 7, 2024"));
    // Two times on the same day collapse to a single date instead of a range from Jan 5 to Jan 5.
    EXPECT_EQ(miroDateRange("2024-01-05", "2024-01-05T10:00:00Z"), QStringLiteral("Jan 5, 2024"));
    // An end that is empty or unreadable drops out and the other stands alone, whichever side it
    // is on. With neither readable there is no date at all.
    EXPECT_EQ(miroDateRange("", "2024-01-07"), QStringLiteral("Jan 7, 2024"));
    EXPECT_EQ(miroDateRange("2024-01-05", "soon"), QStringLiteral("Jan 5, 2024"));
    EXPECT_EQ(miroDateRange("05/01/2024", ""), std::nullopt);
}

TEST(MiroTableExport, ReadsTheExportColumns)
{
    // Header names match despite spaces and case, and the unknown Other column is ignored. The
    // rows cover a quoted cell with a line break, a title-less row kept for its description, a row
    // dropped although it has a priority, and a last row that ends after two cells.
    const QString text = QChar(0xFEFF)
                         + QString::fromUtf8(
                             " Title ,STATUS,Description,Start Date,End Date,Priority,Team,Tags,Other\r\n"
                             "Write plan,Doing,,2024-01-05,2024-01-07,High,Core,\"a, ,b,\",x\r\n"
                             "Ship,,\"Notes\nhere\",,2024-02-01T10:00:00Z,,,,\r\n"
                             ",Done,Only a description,,,,,,\r\n"
                             ",,,,,low,,,\r\n"
                             "Fix,Blocked,,,,,,,\r\n"
                             "Fix 2,BLOCKED\r\n");
    Card write = card("Write plan");
    write.date = QString::fromUtf8("Jan 5, 2024 \u2013 Jan 7, 2024");
    write.priority = "High";
    write.team = "Core";
    // The tag cell "a, ,b," splits at commas into four pieces; the blank ones are discarded,
    // leaving a and b.
    write.tags = {"a", "b"};
    Card ship = card("Ship", true);
    ship.date = "Feb 1, 2024";
    // Ship has an empty status, so it lands in To Do. Blocked comes from the file and keeps its
    // first spelling, so the later BLOCKED row joins it.
    const std::vector<Column> expected = {
        {"To Do", {ship}},
        {"Doing", {write}},
        {"Done", {card("", true)}},
        {"Blocked", {card("Fix"), card("Fix 2")}},
    };
    // Makes sure the byte order mark really leads the input; without it the next check would pass
    // without testing that the mark is skipped before " Title ".
    ASSERT_EQ(text.front(), QChar(0xFEFF));
    EXPECT_EQ(kanbanColumnsFromCSV(text), expected);
}

TEST(MiroTableExport, StatusesMatchWithoutCaseAndNewOnesComeLast)
{
    const auto columns = kanbanColumnsFromCSV("title,status\nA,doing\nB,Blocked\nC,BLOCKED\nD,done\n");
    EXPECT_EQ(titles(columns), (std::vector<QString>{"To Do", "Doing", "Done", "Blocked"}));
    EXPECT_EQ(columns[1].cards, std::vector<Card>{card("A")});
    EXPECT_EQ(columns[2].cards, std::vector<Card>{card("D")});
    EXPECT_EQ(columns[3].cards, (std::vector<Card>{card("B"), card("C")}));
}

TEST(MiroTableExport, StatusesMatchCaseInsensitivelyBeyondASCII)
{
    // The Kelvin sign folds to k; Deseret letters pair across surrogates; a
    // sharp s is not two letters s.
    const auto columns = kanbanColumnsFromCSV(
        QStringLiteral("title,status\nA,\u00C4rger\nB,\u00E4RGER\nC,\u212Aey\nD,key\nE,\U00010400x\nF,\U00010428X\n"
                       "G,Stra\u00DFe\nH,STRASSE\nI,TO DO\n"));
    // Each new column is named by the spelling met first, so "key" is filed under the Kelvin-sign
    // name. The nine rows add five columns, because "TO DO" folds into the built-in one.
    EXPECT_EQ(titles(columns),
              (std::vector<QString>{"To Do", "Doing", "Done", QStringLiteral("\u00C4rger"), QStringLiteral("\u212Aey"),
                                    QStringLiteral("\U00010400x"), QStringLiteral("Stra\u00DFe"), "STRASSE"}));
    EXPECT_EQ(columns[0].cards, std::vector<Card>{card("I")});
    EXPECT_EQ(columns[3].cards, (std::vector<Card>{card("A"), card("B")}));
    EXPECT_EQ(columns[4].cards, (std::vector<Card>{card("C"), card("D")}));
    EXPECT_EQ(columns[5].cards, (std::vector<Card>{card("E"), card("F")}));
}

TEST(MiroTableExport, WithoutStatusEveryCardIsToDo)
{
    const auto columns = kanbanColumnsFromCSV("Title\nA\nB");
    EXPECT_EQ(titles(columns), (std::vector<QString>{"To Do", "Doing", "Done"}));
    EXPECT_EQ(columns[0].cards, (std::vector<Card>{card("A"), card("B")}));
    EXPECT_TRUE(columns[1].cards.empty());
    EXPECT_TRUE(columns[2].cards.empty());
}

TEST(MiroTableExport, RefusesFilesThatAreNotExportsOrHaveNoRows)
{
    // A file without a title column in its header is not an export, and neither is one with no
    // header. Once the header is accepted, having no rows, or rows with nothing but whitespace,
    // gives the other error.
    expectThrows("", LibraryError::notATableCSV());
    expectThrows("\n\n", LibraryError::notATableCSV());
    expectThrows("Name,Status\nA,Done\n", LibraryError::notATableCSV());
    expectThrows("Title,Status\n", LibraryError::emptyTable());
    expectThrows("Title,Status\n , \t\n,\n", LibraryError::emptyTable());
    EXPECT_EQ(LibraryError::notATableCSV().description(), QStringLiteral("This file is not a Miro table export."));
    EXPECT_EQ(LibraryError::emptyTable().description(), QStringLiteral("This file has no rows."));
}

TEST(MiroTableExport, StrayQuotesAndRaggedRowsNeverFail)
{
    const auto columns = kanbanColumnsFromCSV("title,status,team\n\"unclosed,Doing\nab\"c,Done,T,extra,cells\n");
    // The quote opened at the start closes at the one after "ab"; the rest
    // of that row reads on as usual.
    ASSERT_EQ(columns.size(), 3u);
    // The quoted part keeps its comma and line break, and the c after the closing quote is
    // appended to the same cell. Done and T then fill status and team, and the two cells beyond
    // the header are dropped.
    Card joined = card("unclosed,Doing\nabc");
    joined.team = "T";
    EXPECT_EQ(columns[2].cards, std::vector<Card>{joined});
    const auto open = kanbanColumnsFromCSV("title,status\nA,Doing\n\"never closed,Done\n");
    // A quote that never closes takes in the rest of the text, including the comma, so the row has
    // a title but no status and goes to To Do. The final line break does not stay in the title.
    EXPECT_EQ(open[0].cards, std::vector<Card>{card("never closed,Done")});
    const auto ragged = kanbanColumnsFromCSV("title,status,team\nab\"c,Done,T,extra,cells\nshort\n");
    // A quote in the middle of an unquoted cell is an ordinary character and stays in the title.
    Card withTeam = card("ab\"c");
    withTeam.team = "T";
    EXPECT_EQ(ragged[2].cards, std::vector<Card>{withTeam});
    EXPECT_EQ(ragged[0].cards, std::vector<Card>{card("short")});
}
