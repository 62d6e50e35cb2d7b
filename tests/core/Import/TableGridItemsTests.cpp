/*
 * Checks how a table of plain strings becomes one grid item followed by its cell items, row by
 * row. tableGridItems pads rows to a common width, sizes columns and rows from the text, and
 * writes the layout into the grid's source JSON, where the cells refer to it by keys such as c1
 * and r1. The helpers below reach into that JSON. The width, line-count and row-style rules are
 * also tested alone, and the last test reads the result back through GridGeometry to show that
 * both sides agree.
 */
#include "core/Import/Tables/TableGridItems.h"

#include "support/ItemKindPrinting.h"

#include "core/Model/Items/GridGeometry.h"

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

// Dereferences without checking, so it is meant for the grid item, not a cell. The result refers
// to data inside the item, which must outlive it.
const JSONObject& gridRoot(const BoardItem& grid)
{
    return *grid.source.member(QStringLiteral("gridRoot"))->asObject();
}

const JSONValue& rowEntry(const BoardItem& grid, const char* row)
{
    return *gridRoot(grid).find(QStringLiteral("rows"))->member(QString::fromLatin1(row));
}

double columnSize(const BoardItem& grid, const char* column)
{
    return *gridRoot(grid)
                .find(QStringLiteral("columns"))
                ->member(QString::fromLatin1(column))
                ->member(QStringLiteral("size"))
                ->asNumber();
}

// Row styles hold just what differs from the table's own style. Header and section rows are both
// bold and differ in background alone.
const JSONObject kHeaderStyle{{"backgroundColor", "#eceef2"}, {"textBold", true}};
const JSONObject kSectionStyle{{"backgroundColor", "#f6f7f9"}, {"textBold", true}};

} // namespace

TEST(TableGridItems, GridItemThenCellsRowByRow)
{
    // One header and two data rows of two columns give 1 + 3 * 2 = 7 items.
    const auto items = tableGridItems({"Name", "Status"}, {{"Write", "Done"}, {"Test", "Open"}});
    ASSERT_EQ(items.size(), 7u);

    const BoardItem& grid = items[0];
    EXPECT_EQ(grid.id, 1);
    EXPECT_EQ(grid.kind, ItemKind::grid);
    EXPECT_EQ(grid.miroID, QString());
    EXPECT_FALSE(grid.parent || grid.text || grid.connector || grid.image);
    EXPECT_TRUE(grid.style.empty());
    // Two columns at the minimum width of 160 and three one-line rows of 44. The position is the
    // centre, so the table's top left corner lies at 0, 0.
    EXPECT_EQ(grid.size, (ItemSize{320, 132}));
    EXPECT_EQ(grid.position, ItemPosition::canvas(160, 66));
    EXPECT_EQ(grid.source.asObject()->size(), 1u);
    EXPECT_EQ(gridRoot(grid).find(QStringLiteral("columnsOrder"))->asArray()->values(),
              (std::vector<JSONValue>{"c1", "c2"}));
    EXPECT_EQ(gridRoot(grid).find(QStringLiteral("rowsOrder"))->asArray()->values(),
              (std::vector<JSONValue>{"r1", "r2", "r3"}));
    EXPECT_EQ(*gridRoot(grid).find(QStringLiteral("columns")),
              (JSONObject{{"c1", JSONObject{{"size", 160}}}, {"c2", JSONObject{{"size", 160}}}}));
    EXPECT_EQ(rowEntry(grid, "r1"), (JSONObject{{"size", 44}, {"style", kHeaderStyle}}));
    // A plain row has no style entry at all, so it takes the table style checked below.
    EXPECT_EQ(rowEntry(grid, "r2"), (JSONObject{{"size", 44}}));
    EXPECT_EQ(*gridRoot(grid).find(QStringLiteral("style")), (JSONObject{{"backgroundColor", "#ffffff"},
                                                                         {"textColor", "#1a1a1a"},
                                                                         {"textBold", false},
                                                                         {"textAlign", "left"},
                                                                         {"fontSize", 14}}));

    const char* const texts[] = {"Name", "Status", "Write", "Done", "Test", "Open"};
    for (std::size_t i = 1; i < items.size(); ++i) {
        const BoardItem& cell = items[i];
        // Undoes the row-by-row order. Item 4, for example, gives (4 - 1) / 2 = row 1 and (4 - 1)
        // % 2 = column 1, which is the cell "Done" with id 5.
        const std::int64_t row = static_cast<std::int64_t>((i - 1) / 2);
        const std::int64_t column = static_cast<std::int64_t>((i - 1) % 2);
        EXPECT_EQ(cell.id, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(cell.kind, ItemKind::gridText);
        EXPECT_EQ(cell.parent, 1);
        EXPECT_EQ(cell.position, (ItemPosition::Grid{row, column, 0, 0}));
        EXPECT_EQ(cell.size, (ItemSize{160, 44}));
        const QString html = QStringLiteral("<p>%1</p>").arg(QString::fromLatin1(texts[i - 1]));
        EXPECT_EQ(cell.text, html);
        // Grid positions count from 0 but the keys in the source count from 1, so row 1, column 1
        // is stored as r2 and c2.
        const JSONObject position{{"column", QStringLiteral("c%1").arg(column + 1)},
                                  {"row", QStringLiteral("r%1").arg(row + 1)}};
        // The HTML is held twice, as the item's text and in its source, and the two must agree.
        EXPECT_EQ(cell.source, JSONValue(JSONObject{{"_position", position}, {"html", html}}));
        EXPECT_TRUE(cell.style.empty());
    }
}

TEST(TableGridItems, ShortRowsArePaddedAndSectionRowsStyled)
{
    // The longest row sets the column count, so the header and the Section row are both padded to
    // three cells. A section is recognised after padding: its first cell has text and the others
    // are empty.
    const auto items = tableGridItems({"A", "B"}, {{"Section"}, {"x", "y", "z"}});
    ASSERT_EQ(items.size(), 1u + 3 * 3);
    EXPECT_EQ(gridRoot(items[0]).find(QStringLiteral("columnsOrder"))->asArray()->size(), 3u);
    EXPECT_EQ(rowEntry(items[0], "r1"), (JSONObject{{"size", 44}, {"style", kHeaderStyle}}));
    EXPECT_EQ(rowEntry(items[0], "r2"), (JSONObject{{"size", 44}, {"style", kSectionStyle}}));
    EXPECT_EQ(rowEntry(items[0], "r3"), (JSONObject{{"size", 44}}));
    // Padding cells exist and are empty.
    EXPECT_EQ(items[3].text, QString());
    EXPECT_EQ(*items[3].source.member(QStringLiteral("html"))->asString(), QString());
    // With three columns a cell's index is 1 + row * 3 + column, so item 3 is the padded header
    // cell and item 6 the last cell of the Section row. Their text is an empty string, not an
    // empty paragraph.
    EXPECT_EQ(items[6].text, QString());
}

TEST(TableGridItems, HeaderOnlyAndEmptyTables)
{
    const auto header = tableGridItems({"Only"}, {});
    ASSERT_EQ(header.size(), 2u);
    EXPECT_EQ(rowEntry(header[0], "r1"), (JSONObject{{"size", 44}, {"style", kHeaderStyle}}));

    // A table with no cells still gets one column of the minimum width, but no rows, so its height
    // and its centre's y are 0.
    const auto empty = tableGridItems({}, {});
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].size, (ItemSize{160, 0}));
    EXPECT_EQ(empty[0].position, ItemPosition::canvas(80, 0));
    EXPECT_EQ(columnSize(empty[0], "c1"), 160);
    EXPECT_TRUE(gridRoot(empty[0]).find(QStringLiteral("rowsOrder"))->asArray()->empty());

    // Without a header no row is a header, and a one-column row is never a section.
    const auto plain = tableGridItems({}, {{"a"}, {"b"}});
    EXPECT_EQ(rowEntry(plain[0], "r1"), (JSONObject{{"size", 44}}));
}

TEST(TableGridItems, ColumnWidthsAndRowHeightsFollowTheText)
{
    const QString longWord(100, QChar(u'w'));
    const auto items = tableGridItems({}, {{"hello world", longWord, "one\n\nthree", ""}});
    // Eleven characters would need 7.4 * 11 + 24 = 105.4, which is raised to 160. The 100-letter
    // word would need 764 and is cut to 480.
    EXPECT_EQ(columnSize(items[0], "c1"), 160);
    EXPECT_EQ(columnSize(items[0], "c2"), 480);
    // The row takes the height of its tallest cell, and the blank line in the middle counts. Three
    // lines give 80, two give 60 and one gives 44.
    EXPECT_EQ(rowEntry(items[0], "r1").member(QStringLiteral("size"))->asNumber(), 80)
        << "the three-line cell is the tallest";

    // At 480 wide a line holds 61 characters, so the 100 letters break into two lines.
    EXPECT_EQ(tableGridItems({}, {{longWord}})[0].size, (ItemSize{480, 60}));
    EXPECT_EQ(tableGridItems({}, {{""}})[0].size, (ItemSize{160, 44}));
}

TEST(TableGridItems, ColumnWidthRule)
{
    // Width is 7.4 per character plus 24, kept between 160 and 480. The longest line counts, not
    // the whole text, so the second case uses 30. The third has 88 characters but no word over 10,
    // so it counts as 60 and gives 468. The 61-letter word gives 475.4, still under the maximum.
    const struct {
        QString cell;
        double width;
    } cases[] = {
        {QString(25, QChar(u'a')), 7.4 * 25 + 24},
        {QStringLiteral("short\n") + QString(30, QChar(u'b')), 7.4 * 30 + 24},
        // A line longer than 60 counts 60 unless a single word is longer.
        {(QString(10, QChar(u'c')) + u' ').repeated(8), 7.4 * 60 + 24},
        {QString(61, QChar(u'd')), 7.4 * 61 + 24},
        // User-perceived characters: a letter with a combining accent counts once.
        {QStringLiteral("e\u0301").repeated(30), 7.4 * 30 + 24},
        {QString(), 160},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(tableColumnWidth({c.cell}), c.width) << c.cell.toStdString();
    // A column without cells gets the same width as one with an empty cell.
    EXPECT_EQ(tableColumnWidth({}), 160);
}

TEST(TableGridItems, WrappedLineCount)
{
    const QString a18(18, QChar(u'a'));
    // Characters per line are (width - 24) / 7.4 rounded down: 18 at 160 and 61 at 480. Words move
    // whole to the next line, and longer ones are split. 36 letters fill two lines exactly, so the
    // extra " b" needs a third. Empty or blank text still counts as one line, which keeps an empty
    // row at normal height.
    const struct {
        QString text;
        double width;
        std::int64_t lines;
    } cases[] = {
        {QString(), 160, 1},
        {QStringLiteral("   "), 160, 1},
        {a18, 160, 1},
        {a18 + u'a', 160, 2},
        {QString(36, QChar(u'a')), 160, 2},
        {QString(36, QChar(u'a')) + QStringLiteral(" b"), 160, 3},
        {QStringLiteral("aaaa bbbb cccc dddd"), 160, 2},
        {QStringLiteral("aaaa bbbb cccc"), 160, 1},
        {QStringLiteral("a\n\nb"), 160, 3},
        {QString(100, QChar(u'x')), 480, 2},
        {QString(61, QChar(u'x')), 480, 1},
        {QString(62, QChar(u'x')), 480, 2},
        // Narrow or unusable widths still fit eight characters per line.
        {QString(8, QChar(u'x')), 0, 1},
        {QString(9, QChar(u'x')), -1e300, 2},
        {QString(9, QChar(u'x')), std::numeric_limits<double>::quiet_NaN(), 2},
        {QString(9, QChar(u'x')), std::numeric_limits<double>::infinity(), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wrappedLineCount(c.text, c.width), c.lines) << c.text.toStdString() << " @ " << c.width;
}

TEST(TableGridItems, RowStyleRule)
{
    // The header rule comes first and applies to row 0 when the flag is set. Otherwise a section
    // needs at least two cells, text in the first and nothing in the rest.
    EXPECT_EQ(tableRowStyle(0, {"a", "b"}, true), kHeaderStyle);
    EXPECT_EQ(tableRowStyle(0, {"a", ""}, false), kSectionStyle);
    EXPECT_EQ(tableRowStyle(3, {"a", "", ""}, true), kSectionStyle);
    // A single space counts as text here, so the row is not a section.
    EXPECT_EQ(tableRowStyle(3, {"a", " ", ""}, true), std::nullopt);
    EXPECT_EQ(tableRowStyle(3, {"", "b"}, true), std::nullopt);
    EXPECT_EQ(tableRowStyle(3, {"", ""}, true), std::nullopt);
    EXPECT_EQ(tableRowStyle(3, {"a"}, true), std::nullopt);
}

TEST(TableGridItems, CellTextIsWrittenAsItemHTML)
{
    const auto items = tableGridItems({}, {{"Fish & <chips>", "line\nbreak"}});
    // Markup characters are escaped so that they show as typed, and a line break starts a new
    // paragraph.
    EXPECT_EQ(items[1].text, QStringLiteral("<p>Fish &amp; &lt;chips&gt;</p>"));
    EXPECT_EQ(items[2].text, QStringLiteral("<p>line</p><p>break</p>"));
}

TEST(TableGridItems, GridReadsBackThroughGridGeometry)
{
    // The 21-character header makes the first column 7.4 * 21 + 24 = 179.4 wide, so the check is
    // not limited to columns at the minimum width.
    const auto items = tableGridItems({"Wide header text here", "B"},
                                      {{"Section"}, {"x", "a much longer cell text that wraps onto lines"}});
    const auto geometry = GridGeometry::fromItem(items[0]);
    ASSERT_TRUE(geometry);
    double bottom = 0;
    for (std::size_t i = 1; i < items.size(); ++i) {
        const auto position = GridGeometry::cellPosition(items[i]);
        ASSERT_TRUE(position);
        // Takes the column before the row, the reverse of the order in ItemPosition::Grid.
        const auto rect = geometry->cellRect(position->column, position->row);
        ASSERT_TRUE(rect);
        EXPECT_EQ(rect->width(), items[i].size->width);
        EXPECT_EQ(rect->height(), items[i].size->height);
        bottom = std::max(bottom, rect->maxY());
    }
    // The lowest cell edge must meet the grid's height, so the row sizes in the source add up to
    // the size of the item.
    EXPECT_EQ(bottom, items[0].size->height);
    const GridCellStyle header = geometry->cellStyle(QStringLiteral("c1"), QStringLiteral("r1"));
    // Bold comes from the header row and overrides the table's false. Font size and alignment are
    // not in the row style, so they show that the table style fills in the rest.
    EXPECT_EQ(header.bold, true);
    EXPECT_EQ(header.fontSize, 14);
    EXPECT_EQ(header.alignment, HorizontalAlignment::left);
    // Row r3 has no style of its own, unlike the bold Section row above it, and falls back to the
    // table style.
    EXPECT_EQ(geometry->cellStyle(QStringLiteral("c2"), QStringLiteral("r3")).bold, false);
}
