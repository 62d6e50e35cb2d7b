/*
 * Exercises the path from pasted, tab-separated text to a titled list of cards. Several tests run
 * the whole route through TableParser::parse, while others call one stage alone: rebuilding rows
 * from lines, splitting cells, finding which column plays which role, and turning a row into a
 * card. The stages hand over plain values, a row being a list of strings and a role a zero-based
 * column index, so a test can enter at any stage without preparing the earlier ones.
 */
#include "core/Import/Tables/TableParser.h"
#include "core/Model/Files/LibraryError.h"

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

using Row = TableParser::Row;

// Takes its arguments in a different order from TableCard, where the body comes before the status.
// The default status is the text a card carries when its status cell is empty or lies beyond the
// row.
TableCard card(QString heading, QString status = "No status", QStringList body = {}, QStringList details = {},
               std::optional<TaskPriority> priority = std::nullopt)
{
    return TableCard{std::move(heading), std::move(body), std::move(status), std::move(details), priority};
}

// Braces alone do not protect commas from the preprocessor, so a bare nested list would be split
// into several macro arguments. The parentheses of this call keep it whole.
std::vector<Row> rows(std::initializer_list<Row> list) { return list; }

} // namespace

TEST(TableParser, TitleLineHeaderAndMultiLineCell)
{
    // The header has four tabs. "Write" reaches only two on its first line, so the next line is
    // joined to it and brings the other two, which leaves a line break inside Notes.
    const QString text = QStringLiteral("  Sprint 12 \r\n"
                                        "Task\tStatus\tNotes\tDue\tStart\r\n"
                                        "Write\tDoing\tfirst line\n"
                                        "second line\t2024-05-01T10:00\t2024-04-01\n"
                                        "\n"
                                        "Test\tDone\t\t\t\n"
                                        "   \n");
    const TableParser::Result result = TableParser::parse(text);
    EXPECT_EQ(result.title, QStringLiteral("Sprint 12"));
    // Dates keep column order, Due before Start, so the arrow runs from May back to April. The
    // time after "T" is cut off.
    const std::vector<TableCard> expected = {
        card("Write", "Doing", {"first line", "second line"},
             {QString::fromUtf8("Dates: 2024-05-01 \u2192 2024-04-01")}),
        card("Test", "Done"),
    };
    EXPECT_EQ(result.cards, expected);
}

TEST(TableParser, LinesAreRebuiltIntoRows)
{
    // The number is the tabs a full row needs, so 2 means three cells. "d\te" has one tab and
    // waits; "f\tg" supplies the second, and the line break between them ends up in the middle
    // cell.
    EXPECT_EQ(TableParser::assembleRows({"a\tb\tc", "d\te", "f\tg", "", "h\ti\tj", "  "}, 2),
              rows({{"a", "b", "c"}, {"d", "e\nf", "g"}, {"h", "i", "j"}}));
    // Overshooting tabs make extra cells; a blank line with nothing pending adds nothing.
    EXPECT_EQ(TableParser::assembleRows({"", "a\tb", "c\td\te"}, 2), rows({{"a", "b\nc", "d", "e"}}));
    // Input that ends before the tab count is reached still gives a row, filled up with empty
    // cells.
    EXPECT_EQ(TableParser::assembleRows({"a"}, 1), rows({{"a", ""}}));
    // Here the number counts cells, not tabs. Line breaks are trimmed from cell edges just like
    // spaces.
    EXPECT_EQ(TableParser::splitRow(" x \t\n y\n", 4), (Row{"x", "y", "", ""}));
}

TEST(TableParser, FirstLineRules)
{
    // A first line starting with "[" is data, never a title.
    auto bracket = TableParser::parse("[ABC-1] Fix\nx\tOpen\n");
    EXPECT_EQ(bracket.title, std::nullopt);
    // Task/Owner/Priority names no status: not a header, but a card of its own.
    auto noHeader = TableParser::parse("Task\tOwner\tPriority\nA\tAnn\tHigh\n");
    // An assertion that stops the test, because the next line indexes into the cards.
    ASSERT_EQ(noHeader.cards.size(), 2u);
    EXPECT_EQ(noHeader.cards[0].heading, QStringLiteral("Task"));
    // A single line without tabs is no title and no table.
    EXPECT_THROW(TableParser::parse("just text"), LibraryError);
}

TEST(TableParser, HeaderNamesRoles)
{
    TableParser::Columns expected;
    expected.status = 1;
    expected.description = 2;
    expected.dates = {3, 4};
    // The names arrive in lower case, and the letters in the row suggest no role, so the result
    // rests on the header alone.
    EXPECT_EQ(TableParser::detectColumns(rows({{"a", "b", "c", "d", "e"}}),
                                         QStringList{"task", "status", "notes", "due", "start"}),
              expected);

    // "stage" in column 0 takes the status and the later "state" does not displace it. The row has
    // a single cell, yet columns past its end still get their roles from the header.
    TableParser::Columns all;
    all.status = 0;
    all.priority = 2;
    all.assignee = 1;
    all.type = 3;
    all.dates = {4};
    EXPECT_EQ(TableParser::detectColumns(rows({{"a"}}),
                                         QStringList{"stage", "owner", "priority", "labels", "due date", "state"}),
              all);
}

TEST(TableParser, RolesGuessedFromValues)
{
    // Column 1 free text, 2 priorities, 3 a repeating status, 4 names, 5 a type.
    const std::vector<Row> data = rows({
        {"A", "free one", "High", "Open", "Ann", "bug"},
        {"B", "free two", "low", "Done", "Bob", "task"},
        {"C", "free three", "Medium", "Open", "Ann", "bug"},
        {"D", "free four", "high", "Doing", "Cy", "task"},
    });
    // Columns 3 and 4 both hold three different values in four rows; column 3 becomes the status
    // and column 4 the assignee. Column 0 gets no role, since it supplies the heading.
    TableParser::Columns expected;
    expected.priority = 2;
    expected.status = 3;
    expected.assignee = 4;
    expected.type = 5;
    expected.description = 1;
    EXPECT_EQ(TableParser::detectColumns(data, std::nullopt), expected);

    // Details follow a fixed order, assignee, priority, type, although the priority column stands
    // left of the assignee. The priority appears twice: as text and as the typed value.
    const std::optional<TableCard> first = TableParser::card(data[0], expected);
    EXPECT_EQ(first,
              card("A", "Open", {"free one"}, {"Assignee: Ann", "Priority: High", "Type: bug"}, TaskPriority::high));
}

TEST(TableParser, StatusNeedsRepeatsAndFill)
{
    struct Case {
        const char* name;
        QStringList column;
        std::optional<qsizetype> status;
    };
    // The half-empty column repeats "Open" but fills two rows of four, so repetition without
    // enough filled cells is not accepted.
    const std::vector<Case> cases = {
        {"repeating values", {"Open", "Done", "Open", "Doing"}, 1},
        {"all different", {"a", "b", "c", "d"}, std::nullopt},
        {"half empty", {"Open", "", "Open", ""}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<Row> data;
        // Column 0 repeats "x" in each row and still must not be taken as the status.
        for (const QString& v : c.column)
            data.push_back({"x", v});
        EXPECT_EQ(TableParser::detectColumns(data, std::nullopt).status, c.status) << c.name;
    }
}

TEST(TableParser, DateColumnNeedsSeventyPercent)
{
    // Six of ten is 60% and fails; seven of ten is exactly 70% and passes, so the limit is
    // inclusive. The first dated value is 2024-01-00, which has to count to reach seven: the shape
    // is tested, not the calendar.
    for (int dated : {6, 7}) {
        std::vector<Row> data;
        for (int i = 0; i < 10; ++i)
            data.push_back({"x", i < dated ? QStringLiteral("2024-01-0%1").arg(i) : QStringLiteral("later")});
        const auto columns = TableParser::detectColumns(data, std::nullopt);
        EXPECT_EQ(columns.dates, dated == 7 ? std::vector<qsizetype>{1} : std::vector<qsizetype>{}) << dated;
    }
    // Any decimal digits count, only at the start, and the shape must be exact.
    const auto dates = [](QStringList values) {
        std::vector<Row> data;
        for (const QString& v : values)
            data.push_back({"x", v});
        return TableParser::detectColumns(data, std::nullopt).dates;
    };
    // One match in two rows would be 50%, below the limit, so both values must be recognised for
    // the column to qualify.
    EXPECT_EQ(dates({QString::fromUtf8("\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA4-01-05"), "2024-01-05T10:00"}),
              std::vector<qsizetype>{1});
    EXPECT_TRUE(dates({"2024-1-05", "due 2024-01-05"}).empty());
}

TEST(TableParser, HeadingCellAndBody)
{
    // A bracketed key alone on its line pulls the next line up into the heading, as "[a] " does.
    // Empty brackets, or text after the first closing bracket, leave the lines separate.
    EXPECT_EQ(TableParser::headingCell("[]\nnext"), (TableParser::Heading{"[]", {"next"}}));
    EXPECT_EQ(TableParser::headingCell("[a]b]\nnext"), (TableParser::Heading{"[a]b]", {"next"}}));
    EXPECT_EQ(TableParser::headingCell("[a] \nnext"), (TableParser::Heading{"[a] next", {}}));
    // After a bracketed key, "?" acts as a line break: the first part joins the key and the rest
    // becomes body. Without a key, as in "Why? Because", it is ordinary text.
    EXPECT_EQ(TableParser::headingCell("[ABC-7]?Fix login?Check tokens"),
              (TableParser::Heading{"[ABC-7] Fix login", {"Check tokens"}}));
    EXPECT_EQ(TableParser::headingCell("  Title \n\n  more\t"), (TableParser::Heading{"Title", {"more"}}));
    EXPECT_EQ(TableParser::headingCell("Why? Because"), (TableParser::Heading{"Why? Because", {}}));
    EXPECT_EQ(TableParser::headingCell(" \n "), TableParser::Heading{});

    const QString hundred(100, QLatin1Char('x'));
    // The body holds 240 characters in total: 100 + 100 leaves 40 for the third line, which ends
    // in an ellipsis. Later lines are dropped. A line that fills the limit exactly gets no
    // ellipsis, even when more follows.
    EXPECT_EQ(TableParser::limitBody({hundred, hundred, hundred, "after"}),
              (QStringList{hundred, hundred, QString(40, QLatin1Char('x')) + QChar(0x2026)}));
    EXPECT_EQ(TableParser::limitBody({QString(240, QLatin1Char('y')), "after"}),
              QStringList{QString(240, QLatin1Char('y'))});
    // Characters, not code units: an emoji counts once.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Each emoji takes two UTF-16 units in a QString, so counting units would cut after 120 of
    // them instead of 240.
    const QString emojis = emoji.repeated(241);
    EXPECT_EQ(TableParser::limitBody({emojis}), QStringList{emoji.repeated(240) + QChar(0x2026)});
}

TEST(TableParser, CardFromDescriptionAndMissingCells)
{
    TableParser::Columns columns;
    columns.description = 1;
    columns.status = 5; // beyond the row: read as empty
    EXPECT_EQ(TableParser::card({"", "Line one\nLine two"}, columns), card("Line one", "No status", {"Line two"}));
    EXPECT_EQ(TableParser::card({"", ""}, columns), std::nullopt);
}

TEST(TableParser, RefusesTextWithoutATable)
{
    // The fourth text has a title and a header but no data row, and the last has tabs but no
    // content; neither yields a card.
    for (const QString& text : {QString(), QStringLiteral("\n \n\t\n"), QStringLiteral("a\nb\nc"),
                                QStringLiteral("Title\nStatus\tNotes\n"), QStringLiteral("\t\t\n\t\n")}) {
        try {
            TableParser::parse(text);
            // Reached only when parse returns normally, which would otherwise pass unnoticed.
            ADD_FAILURE() << text.toStdString();
        } catch (const LibraryError& e) {
            EXPECT_EQ(e, LibraryError::noTable()) << text.toStdString();
        }
    }
}

TEST(TableParser, LineEndsAreNormalised)
{
    // Four different line ends are mixed: a lone carriage return, a line separator, a vertical tab
    // and a CR LF pair. One left unrecognised would merge two rows and give fewer than four cards.
    const QString text = QStringLiteral("a\tOpen\rb\tOpen") + QChar(0x2028) + QStringLiteral("c\tDone") + QChar(0x0B)
                         + QStringLiteral("d\tDone\r\n");
    const auto result = TableParser::parse(text);
    ASSERT_EQ(result.cards.size(), 4u);
    EXPECT_EQ(result.cards[3], card("d", "Done"));
}

// A spreadsheet copies a cell holding a line break, a tab or a quotation mark
// in quotes, with each quotation mark inside doubled.
TEST(TableParser, SpreadsheetQuotedCellsAreOneCellWithoutTheirQuotes)
{
    // Unquoted text still goes through the usual heading split: "Multi" becomes the heading and
    // "line task" opens the body, ahead of the lines from Notes. A status cell is not split and
    // keeps its line break.
    const struct {
        const char* name;
        QString text;
        std::vector<TableCard> expected;
    } cases[] = {
        {"a quoted cell across lines, and one with doubled quotes",
         "Task\tStatus\tNotes\n\"Multi\nline task\"\tDoing\t\"He said \"\"hi\"\"\nand left\"\nPlain\tDone\tx\n",
         {card("Multi", "Doing", {"line task", "He said \"hi\"", "and left"}), card("Plain", "Done", {"x"})}},
        {"a quoted last cell across lines",
         "Task\tStatus\nWrite\t\"Doing\nlater\"\nTest\tDone\n",
         {card("Write", "Doing\nlater"), card("Test", "Done")}},
        {"a tab inside quotes splits no cell",
         "Task\tStatus\n\"a\tb\"\tDoing\nc\tDone\n",
         {card("a\tb", "Doing"), card("c", "Done")}},
        {"line ends inside quotes are normalised",
         "Task\tStatus\r\n\"x\r\ny\"\tDoing\r\n",
         {card("x", "Doing", {"y"})}},
        {"an empty quoted cell",
         "Task\tStatus\tNotes\n\"\"\tDoing\t\"only\nnotes\"\n",
         {card("only", "Doing", {"notes"})}},
        {"a quoted header cell names its role", "\"Task\"\t\"Status\"\nWrite\tDoing\n", {card("Write", "Doing")}},
        {"quotes not at the start of a cell stay", "Task\tStatus\nsay \"hi\"\tDone\n", {card("say \"hi\"", "Done")}},
        {"a quotation mark that nothing closes stays",
         "Task\tStatus\n\"open\tDone\nnext\tDoing\n",
         {card("\"open", "Done"), card("next", "Doing")}},
        {"text after the closing quotation mark leaves the cell as written",
         "Task\tStatus\n\"a\"b\tDone\n",
         {card("\"a\"b", "Done")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TableParser::parse(c.text).cards, c.expected);
    }
}

TEST(TableParser, AQuotedTitleLineLosesItsQuotes)
{
    // The outer marks go and each doubled mark inside becomes one, so the three closing marks
    // leave a single one after 12.
    const TableParser::Result result = TableParser::parse(
        QStringLiteral("\"Sprint \"\"12\"\"\"\nTask\tStatus\nWrite\tDoing\n"));
    EXPECT_EQ(result.title, QStringLiteral("Sprint \"12\""));
    EXPECT_EQ(result.cards, std::vector<TableCard>{card("Write", "Doing")});
}

TEST(TableParser, CellsKeepAByteOrderMark)
{
    // Trimming must not treat U+FEFF as white space, whether it opens the text or a cell.
    const QString mark(QChar(0xFEFF));
    const TableParser::Result result = TableParser::parse(mark + "Title\nTask\tStatus\n" + mark + "Write\t" + mark
                                                          + "Doing\n");
    EXPECT_EQ(result.title, mark + "Title");
    EXPECT_EQ(result.cards, std::vector<TableCard>{card(mark + "Write", mark + "Doing")});
}
