/*
 * Checks how a list of board items becomes lookups by id: a resolved style for each item and text
 * runs for those that have text. Cells take styling from the table they name as parent, so a cell
 * depends on another item in the list, wherever that stands. Given a layout, long texts are read
 * only as far as their boxes need, and the map records how far, so that a later caller can tell
 * whether that reading still serves.
 */
#include "ui/Canvas/Render/CanvasStyleMap.h"

#include "core/Model/Items/GridGeometry.h"
#include "core/Model/RichText/RichText.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

BoardItem item(std::int64_t id, const QString& kind)
{
    BoardItem result;
    result.id = id;
    result.setKindName(kind);
    return result;
}

// A one-cell table whose row makes its cells red, 18 points and right aligned.
BoardItem table(std::int64_t id)
{
    BoardItem grid = item(id, QStringLiteral("grid"));
    // The row is the only source of these values, so a cell that shows them must have got them
    // through its table.
    const JSONObject rowStyle{{"backgroundColor", "#ff0000"}, {"fontSize", 18.0}, {"textAlign", "right"}};
    grid.source = JSONObject{
        {"gridRoot", JSONObject{
                         {"columnsOrder", JSONArray{"c1"}},
                         {"rowsOrder", JSONArray{"r1"}},
                         {"columns", JSONObject{{"c1", JSONObject{{"size", 100.0}}}}},
                         {"rows", JSONObject{{"r1", JSONObject{{"size", 40.0}, {"style", rowStyle}}}}},
                     }}};
    return grid;
}

BoardItem cell(std::int64_t id, std::optional<std::int64_t> parent)
{
    BoardItem result = item(id, QStringLiteral("grid_text"));
    result.parent = parent;
    // The column and row keys must match those in table(), or the cell would not find the row that
    // styles it.
    result.source = JSONObject{{"_position", JSONObject{{"column", "c1"}, {"row", "r1"}}}};
    result.text = QStringLiteral("<p>cell</p>");
    return result;
}

TEST(CanvasStyleMapTests, EmptyBoardGivesEmptyMaps)
{
    const CanvasStyleMap map = itemStyles({});
    EXPECT_TRUE(map.styles.empty());
    EXPECT_TRUE(map.runs.empty());
}

TEST(CanvasStyleMapTests, EveryItemIsResolvedWithoutContextOutsideTables)
{
    BoardItem sticker = item(1, QStringLiteral("sticker"));
    // A size set on the item itself gives the comparison below more than defaults to check.
    sticker.style = JSONObject{{"fs", 24.0}};
    const BoardItem shape = item(2, QStringLiteral("shape"));
    const CanvasStyleMap map = itemStyles({sticker, shape});
    ASSERT_EQ(map.styles.size(), 2u);
    EXPECT_EQ(map.styles.at(1), ResolvedStyle::resolve(sticker, nullptr));
    EXPECT_EQ(map.styles.at(2), ResolvedStyle::resolve(shape, nullptr));
    // Items without text get no entry at all, rather than an empty one.
    EXPECT_TRUE(map.runs.empty());
}

TEST(CanvasStyleMapTests, TableCellsTakeTheStylingOfTheirTable)
{
    const BoardItem grid = table(10);
    // The cell comes before its table in board order: the tables are read first.
    const CanvasStyleMap map = itemStyles({cell(11, 10), grid, cell(12, 99), cell(13, std::nullopt)});
    const ResolvedStyle& styled = map.styles.at(11);
    EXPECT_EQ(styled.fill, (RGBA{1, 0, 0, 1}));
    EXPECT_EQ(styled.fontSize, 18);
    EXPECT_EQ(styled.horizontal, HorizontalAlignment::right);
    // A parent that does not exist, or none, gives the plain cell style.
    const ResolvedStyle plain = ResolvedStyle::resolve(cell(12, 99), nullptr);
    // The plain style has no fill, so the two comparisons below would fail if the table's red
    // reached either cell.
    EXPECT_FALSE(plain.fill);
    EXPECT_EQ(map.styles.at(12), plain);
    EXPECT_EQ(map.styles.at(13), plain);
}

TEST(CanvasStyleMapTests, ACellUnderAnItemThatIsNotATableHasNoContext)
{
    BoardItem frame = item(20, QStringLiteral("frame"));
    // A frame that carries table-like source data is still not a grid.
    frame.source = table(20).source;
    const CanvasStyleMap map = itemStyles({frame, cell(21, 20)});
    EXPECT_FALSE(map.styles.at(21).fill);
    // The row would have given 18; 14 is what a cell gets without a table.
    EXPECT_EQ(map.styles.at(21).fontSize, 14);
}

TEST(CanvasStyleMapTests, TextRunsComeFromTheTextElseFromAnHTMLSource)
{
    BoardItem withText = item(1, QStringLiteral("text"));
    withText.text = QStringLiteral("<p><strong>bold</strong></p>");
    BoardItem emptyText = item(2, QStringLiteral("text"));
    // A null string still sets the optional, so the item counts as having text, and its HTML
    // source is not consulted.
    emptyText.text = QString();
    emptyText.source = JSONObject{{"html", "<p>ignored</p>"}};
    BoardItem htmlSource = item(3, QStringLiteral("sticker"));
    htmlSource.source = JSONObject{{"html", "<p>from source</p>"}};
    BoardItem numberSource = item(4, QStringLiteral("sticker"));
    // A number under the html key is not markup, so this item gets a style but no runs.
    numberSource.source = JSONObject{{"html", 5.0}};

    const CanvasStyleMap map = itemStyles({withText, emptyText, htmlSource, numberSource});
    EXPECT_EQ(map.runs.at(1), RichText::runs(*withText.text));
    EXPECT_TRUE(map.runs.at(1).front().bold);
    // The entry must exist before at() is used below, which throws on a missing id.
    ASSERT_TRUE(map.runs.count(2));
    EXPECT_EQ(map.runs.at(2), RichText::runs(QString()));
    EXPECT_EQ(map.runs.at(3), RichText::runs(QStringLiteral("<p>from source</p>")));
    EXPECT_FALSE(map.runs.count(4));
    EXPECT_EQ(map.styles.size(), 4u);
}

TEST(CanvasStyleMapTests, WithALayoutATextIsReadAsFarAsItsBoxShows)
{
    BoardItem huge = item(1, QStringLiteral("sticker"));
    // The phrase has 16 characters, so the text runs to 320,000, far more than a 200 by 200 box
    // can show.
    huge.text = QStringLiteral("<p>") + QStringLiteral("plan the launch ").repeated(20000) + QStringLiteral("</p>");
    BoardItem short_ = item(2, QStringLiteral("sticker"));
    short_.text = QStringLiteral("<p>short</p>");
    BoardItem unplaced = item(3, QStringLiteral("sticker"));
    unplaced.text = huge.text;
    CanvasLayout layout;
    ItemLayout box;
    box.size = {200, 200};
    // Only items 1 and 2 get a box; item 3 has the same long text but no place in the layout.
    layout.layouts.insert_or_assign(1, box);
    layout.layouts.insert_or_assign(2, box);

    const CanvasStyleMap map = itemStyles({huge, short_, unplaced}, &layout);
    const qsizetype bound = readTextCharacters(huge, map.styles.at(1), &layout);
    EXPECT_LT(bound, huge.text->size());
    EXPECT_TRUE(map.runs.at(1).continues());
    // The bound counts characters of plain text, without the tags, so the runs must equal that
    // prefix of it.
    EXPECT_EQ(map.runs.at(1).text(), RichText::plainText(*huge.text).left(bound));
    EXPECT_EQ(map.sources.at(1).bound, bound);
    EXPECT_FALSE(map.runs.at(2).continues()); // read whole
    EXPECT_EQ(map.runs.at(2), RichText::runs(*short_.text));
    // A text read to its end serves a request of any length, even one a thousand times the bound.
    EXPECT_TRUE(map.sources.at(2).serves(*short_.text, bound * 1000));
    EXPECT_TRUE(map.runs.at(3).continues()); // not drawn: a line's worth until it is placed
    EXPECT_LT(map.runs.at(3).text().size(), bound);
    // Without a layout every text is read whole.
    EXPECT_FALSE(itemStyles({huge}).runs.at(1).continues());
}

TEST(CanvasStyleMapTests, ReadTextServesTheSameTextAsFarAsItWasRead)
{
    const QString text = QStringLiteral("<p>abc</p>");
    const ReadText whole{text};
    // The text is only 10 characters long, yet the bound of 100 still counts: a request for 100 is
    // served and one for 101 is not.
    const ReadText prefix{text, 100};
    const struct {
        const ReadText& read;
        QString text;
        qsizetype needed;
        bool serves;
    } cases[] = {
        {whole, text, 1000000, true},                        // a shared copy
        {whole, QString(text.data(), text.size()), 5, true}, // an equal copy of its own
        {whole, QStringLiteral("<p>abd</p>"), 5, false},
        {prefix, text, 100, true},
        {prefix, text, 101, false}, // a larger box reads further
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.read.serves(c.text, c.needed), c.serves) << c.text.toStdString() << " " << c.needed;
}

TEST(CanvasStyleMapTests, RepeatedIdsKeepTheLaterItem)
{
    BoardItem first = item(7, QStringLiteral("sticker"));
    first.text = QStringLiteral("<p>first</p>");
    BoardItem second = item(7, QStringLiteral("shape"));
    // Two tables sharing an id do not stop the build either.
    const CanvasStyleMap map = itemStyles({first, second, table(8), table(8), cell(9, 8)});
    EXPECT_EQ(map.styles.at(7), ResolvedStyle::resolve(second, nullptr));
    // The later item has no text and so leaves the earlier runs in place: under id 7 the style
    // comes from the second item and the runs from the first.
    EXPECT_EQ(map.runs.at(7), RichText::runs(QStringLiteral("<p>first</p>")));
    EXPECT_EQ(map.styles.at(9).fontSize, 18);
}

} // namespace
} // namespace zuvo
