/*
 * Pins how the first table in a piece of HTML becomes a header and rows of plain text, and when
 * clipboard HTML counts as a copied Miro data table. The tests climb from the tag scanner,
 * htmlElementContents, through parseHTMLTable to miroClipboardTable, which needs a payload block
 * holding nothing but data table widgets and a readable table beside it. Expected results are
 * built as Table values, while an empty optional means that no table was found. Broken, huge and
 * random input must end in one of these two results.
 */
#include "support/MiroClipboardFixture.h"

#include "core/Import/Tables/HTMLTable.h"
#include "core/Import/Tables/MiroClipboardTable.h"

#include <gtest/gtest.h>

#include <random>

using namespace zuvo;

namespace {

// An empty header stands for a table without a header row. Rows may differ in length, as the
// parser does not pad them.
Table table(QStringList header, std::vector<QStringList> rows) { return Table{std::move(header), std::move(rows)}; }

std::optional<Table> parse(const char* html) { return parseHTMLTable(QString::fromUtf8(html)); }

// One element of the objects array, without its brackets, so that a test can join several with
// commas.
const char* const kDataTableWidget = R"({"widgetData":{"type":"data_table_widget","json":{"title":"Tasks"}}})";

// The objects text must bring its own array brackets. The body is the visible HTML that goes
// beside the encoded block.
QString miroTableClipboard(QByteArrayView objects, const char* body)
{
    return test::miroClipboardHTML(test::miroPayload(objects), QString::fromUtf8(body));
}

} // namespace

TEST(HTMLElementContents, MatchesWholeLowerCaseTagNamesOnly)
{
    // The thead tag starts with the letters of th and must not be taken for it. A tag name counts
    // when a closing bracket or a space follows it, but not when a newline does, so that row is
    // missing below.
    const QString html = QStringLiteral("<thead><tr><th>A</th><th class=\"x\">B</th></tr></thead>"
                                        "<TR><td>upper</td></TR><tr\n><td>newline</td></tr><tr id=2><td>C</td></tr>");
    EXPECT_EQ(htmlElementContents(QStringLiteral("th"), html), (QStringList{"A", "B"}));
    EXPECT_EQ(htmlElementContents(QStringLiteral("tr"), html),
              (QStringList{"<th>A</th><th class=\"x\">B</th>", "<td>C</td>"}));
    // Not aware of nesting: the first closing tag ends the element.
    EXPECT_EQ(htmlElementContents(QStringLiteral("td"), QStringLiteral("<td><td>a</td></td><td>b</td>")),
              (QStringList{"<td>a", "b"}));
}

TEST(HTMLElementContents, UnclosedElementsEndTheScan)
{
    // The second cell has no closing tag, so the scan stops there and returns what it had already
    // finished, "a".
    EXPECT_EQ(htmlElementContents(QStringLiteral("td"), QStringLiteral("<td>a</td><td>b<td>c")), (QStringList{"a"}));
    // Here the opening tag itself is cut off inside an attribute, with the same result.
    EXPECT_EQ(htmlElementContents(QStringLiteral("td"), QStringLiteral("<td>a</td><td class=\"x")), (QStringList{"a"}));
    EXPECT_EQ(htmlElementContents(QStringLiteral("td"), QStringLiteral("<td")), QStringList());
    EXPECT_EQ(htmlElementContents(QStringLiteral("td"), QString()), QStringList());
}

TEST(HTMLTable, HeaderAndRows)
{
    // Text before the table and the thead and tbody wrappers are passed over. The last row keeps
    // its single cell although the header has two.
    EXPECT_EQ(parse("<p>before</p><table class=\"t\"><thead><tr><th>Name</th><th>Status</th></tr></thead>"
                    "<tbody><tr><td>Write</td><td>Done</td></tr><tr><td>Test</td></tr></tbody></table>"),
              table({"Name", "Status"}, {{"Write", "Done"}, {"Test"}}));
    // A header alone is enough to make a table.
    EXPECT_EQ(parse("<table><tr><th>Only</th><th>Header</th></tr></table>"), table({"Only", "Header"}, {}));
    // Without th cells the header stays empty; the first data row is not promoted to fill it.
    EXPECT_EQ(parse("<table><tr><td>a</td><td>b</td></tr></table>"), table({}, {{"a", "b"}}));
}

TEST(HTMLTable, HeaderComesOnlyFromALeadingThRow)
{
    // A th row after a data row has no td cells and is dropped; a mixed row
    // after the header keeps only its td cells.
    EXPECT_EQ(parse("<table><tr><td>1</td></tr><tr><th>late</th></tr><tr><td>2</td></tr></table>"),
              table({}, {{"1"}, {"2"}}));
    // One th cell makes the leading row the header, and the td cell in that row is lost.
    EXPECT_EQ(parse("<table><tr><th>H</th><td>ignored</td></tr><tr><th>x</th><td>kept</td></tr></table>"),
              table({"H"}, {{"kept"}}));
    // A leading row without cells is skipped and does not use up the header's place.
    EXPECT_EQ(parse("<table><tr></tr><tr><th>H</th></tr></table>"), table({"H"}, {}));
}

TEST(HTMLTable, RowTagsMatchCaseSensitively)
{
    // The upper-case row is lost, but the table around it is still read.
    EXPECT_EQ(parse("<table><TR><td>up</td></TR><tr style=\"x\"><td>low</td></tr></table>"), table({}, {{"low"}}));
}

TEST(HTMLTable, CellTextIsPlainTextTrimmed)
{
    // Escaped angle brackets come out as the text <3>, inline tags vanish without leaving a space,
    // and line breaks and list items become newlines, the items with a bullet. The cell of white
    // space and a no-break space trims to an empty string but keeps its place in the row.
    EXPECT_EQ(
        parse("<table><tr><td>  Fish &amp; chips &lt;3&gt;  </td>"
              "<td><p><strong>Bold</strong> and <em>nested <span style=\"color: rgb(1,2,3)\">tags</span></em></p></td>"
              "<td>one<br>two</td><td>\n\t&nbsp;</td><td><ul><li>x</li><li>y</li></ul></td></tr></table>"),
        table({}, {{"Fish & chips <3>", "Bold and nested tags", "one\ntwo", "", "\u2022 x\n\u2022 y"}}));
}

TEST(HTMLTable, AByteOrderMarkEntityIsKeptInACell)
{
    // 65279 is 0xFEFF in decimal, so both cells name the same character. Trimming must not remove
    // it, even where it is the whole cell.
    const QString mark(QChar(0xFEFF));
    EXPECT_EQ(parse("<table><tr><td>&#xFEFF;A</td><td>&#65279;</td></tr></table>"), table({}, {{mark + "A", mark}}));
}

TEST(HTMLTable, SpanningCellsAreReadInOrderWithoutSpanning)
{
    // The header ends up with two entries for three columns, and "tall" is not repeated in the row
    // below it. Code that matches cells to columns by index must expect such shifts.
    EXPECT_EQ(parse("<table><tr><th colspan=\"2\">Wide</th><th>C</th></tr>"
                    "<tr><td rowspan=\"2\">tall</td><td>b</td><td>c</td></tr><tr><td>b2</td></tr></table>"),
              table({"Wide", "C"}, {{"tall", "b", "c"}, {"b2"}}));
}

// The nested case follows from ending at the first closing tag: the outer cell runs up to the
// inner cell's end, its text is "a" joined to "in", and "after" is never reached.
TEST(HTMLTable, OnlyTheFirstCompleteTableCounts)
{
    EXPECT_EQ(parse("<table><tr><td>first</td></tr></table><table><tr><td>second</td></tr></table>"),
              table({}, {{"first"}}));
    // A table nested in a cell ends the outer one at its own closing tag.
    EXPECT_EQ(parse("<table><tr><td>a<table><tr><td>in</td></tr></table></td><td>after</td></tr></table>"),
              table({}, {{"ain"}}));
}

TEST(HTMLTable, NoTable)
{
    // Nothing partial comes back: an unclosed table, one without a finished cell and one in upper
    // case give no value rather than an empty Table. A closing tag before the opening one does not
    // pair with it.
    for (const char* html : {"", "<p>text</p>", "<table><tr><td>a</td></tr>", "</table><table>", "<table></table>",
                             "<table><tr></tr><tr><th>late</th></tr><tr><td>x</td>",
                             "<TABLE><tr><td>a</td></tr></TABLE>", "<table><tr><td>unclosed</table>"}) {
        EXPECT_EQ(parse(html), std::nullopt) << html;
    }
    // A row whose only cell is empty still counts as a row.
    EXPECT_EQ(parse("<table><tr><td></td></tr></table>"), table({}, {{""}}));
}

TEST(HTMLTable, MalformedAndHugeInputEndsQuickly)
{
    // Looking for a closing tag again from each of the 100,000 rows would take quadratic time, so
    // the scan has to give up at the first row that never closes.
    const QString manyRows = QStringLiteral("<table>") + QStringLiteral("<tr><td>x</td>").repeated(100'000);
    EXPECT_EQ(parseHTMLTable(manyRows + QStringLiteral("</table>")), std::nullopt) << "rows never close";
    // Here the row tags lack even their closing bracket, which tests the search for the end of a
    // tag in the same way.
    const QString opens = QStringLiteral("<table>") + QStringLiteral("<tr").repeated(300'000)
                          + QStringLiteral("</table>");
    EXPECT_EQ(parseHTMLTable(opens), std::nullopt);
    // The table, row and cell are complete this time, so a result is due; the load falls on
    // turning unfinished tags and entities into text.
    const QString cell = QStringLiteral("<table><tr><td>") + QStringLiteral("<b").repeated(200'000)
                         + QStringLiteral("&amp").repeated(100'000) + QStringLiteral("</td></tr></table>");
    ASSERT_TRUE(parseHTMLTable(cell));

    // A long but well-formed table must come through with no row dropped.
    QStringList big;
    for (int r = 0; r < 2'000; ++r)
        big.append(QStringLiteral("<tr><td>r%1</td><td>v</td></tr>").arg(r));
    const auto read = parseHTMLTable(QStringLiteral("<table>") + big.join(QString()) + QStringLiteral("</table>"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rows.size(), 2'000u);
}

TEST(HTMLTable, RandomTagSoupNeverCrashes)
{
    // Some opening tags lack their closing bracket on purpose, so later pieces can end up inside a
    // tag.
    const char* const pieces[] = {"<table", "</table>", "<tr",  "</tr>", "<td",   "</td>", "<th", "</th>",
                                  ">",      "<",        " ",    "&",     "&amp;", "&#x",   ";",   "text",
                                  "\"",     "<br>",     "<li>", "<ol>",  "</ul>", "\n"};
    // The fixed seed repeats the same soups on each run with one standard library; another library
    // may map the numbers to other pieces.
    std::mt19937 random(20240611);
    // The distribution includes both ends, hence the minus one.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    for (int round = 0; round < 300; ++round) {
        QString html;
        for (int i = 0; i < 200; ++i)
            html += QString::fromLatin1(pieces[pick(random)]);
        const auto result = parseHTMLTable(html);
        // Either outcome is fine, but a returned table must have a header or at least one row.
        if (result) {
            EXPECT_FALSE(result->header.isEmpty() && result->rows.empty());
        }
    }
}

TEST(MiroClipboardTable, ReadsTablesCopiedFromMiroDataTables)
{
    const char* body = "<table><tr><th>Task</th><th>Owner</th></tr><tr><td>Plan</td><td>Ana</td></tr></table>";
    const Table expected = table({"Task", "Owner"}, {{"Plan", "Ana"}});
    // The QByteArray comes first because two plain string literals cannot be joined with a plus.
    EXPECT_EQ(miroClipboardTable(miroTableClipboard(QByteArray("[") + kDataTableWidget + "]", body)), expected);
    // Several data table widgets are accepted, and the result is still the one table in the HTML.
    EXPECT_EQ(
        miroClipboardTable(miroTableClipboard(QByteArray("[") + kDataTableWidget + "," + kDataTableWidget + "]", body)),
        expected);
    // The version is not checked here.
    const QString version3 = test::miroClipboardHTML(
        QByteArray(R"({"version":3,"data":{"objects":[)") + kDataTableWidget + "]}}", QString::fromUtf8(body));
    EXPECT_EQ(miroClipboardTable(version3), expected);
}

TEST(MiroClipboardTable, AnythingElseGivesNoTable)
{
    const char* body = "<table><tr><td>a</td></tr></table>";
    const QByteArray sticker = R"({"widgetData":{"type":"sticker","json":{}}})";
    // Apart from the empty text, each case spoils either the payload or the table and leaves the
    // other usable, so the label names the one cause.
    const struct {
        QString html;
        const char* why;
    } cases[] = {
        {miroTableClipboard(QByteArray("[") + kDataTableWidget + "]", "<p>no table</p>"), "no <table"},
        {miroTableClipboard(QByteArray("[") + kDataTableWidget + "]", "<TABLE><tr><td>a</td></tr></TABLE>"),
         "upper case"},
        {miroTableClipboard(QByteArray("[") + kDataTableWidget + "," + sticker + "]", body), "a sticker too"},
        {miroTableClipboard("[]", body), "no widgets"},
        {miroTableClipboard("[{}]", body), "empty widget"},
        {miroTableClipboard(R"([{"widgetData":{}}])", body), "empty widget data"},
        {miroTableClipboard(R"([{"widgetData":{"type":"DATA_TABLE_WIDGET"}}])", body), "type case"},
        {miroTableClipboard(R"([{"type":"data_table_widget"}])", body), "type outside widget data"},
        {miroTableClipboard(QByteArray("[") + kDataTableWidget + "]", "<table><tr><td>a</td></tr>"), "no </table>"},
        {test::miroClipboardHTML(R"({"data":{"objects":{}}})", QString::fromUtf8(body)), "objects not an array"},
        {test::miroClipboardHTML("not json", QString::fromUtf8(body)), "not JSON"},
        {QStringLiteral("miro-data-v1)QU JD(/miro-data-v1") + QString::fromUtf8(body), "bad base64"},
        {QString::fromUtf8(body), "no Miro block"},
        {QString(), "empty"},
    };
    // Bad base64 and bad JSON must give no value here, although extractMiroPayload and
    // decodeMiroPayload throw for them.
    for (const auto& c : cases)
        EXPECT_EQ(miroClipboardTable(c.html), std::nullopt) << c.why;
}
