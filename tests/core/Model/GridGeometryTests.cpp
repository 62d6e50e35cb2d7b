/*
 * Checks how a grid item's JSON becomes cell rectangles and cell styles, and what malformed input
 * does at each stage. GridGeometry::fromItem is the gate: the item must be of the grid kind and
 * carry a gridRoot with two order arrays and two entry objects, or the result is an empty
 * optional. On the geometry it returns, cellRect adds up entry sizes in listed order and cellStyle
 * layers the base, column and row styles. Past the gate, bad entries and style members add nothing
 * instead of failing the grid. Style reading and colour parsing are also tested directly through
 * their free functions.
 */
#include "core/Model/BoardItem.h"
#include "core/Model/Items/GridGeometry.h"

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

// Puts the root under gridRoot, where fromItem looks for it. The kind is passed as text so that
// tests can try near misses such as "Grid".
BoardItem gridItem(JSONObject root, const char* kind = "grid")
{
    BoardItem item;
    item.setKindName(kind);
    item.source = JSONObject{{"gridRoot", JSONValue(std::move(root))}};
    return item;
}

// A null style leaves the member out altogether, so entry(100) holds nothing but its size; an
// explicit null style cannot be built this way.
JSONObject entry(double size, JSONValue style = nullptr)
{
    JSONObject e{{"size", size}};
    if (!style.isNull())
        e.set("style", std::move(style));
    return e;
}

// Columns c1, c2, c3 of 100, 120, 80 and rows r1, r2 of 40, 60.
JSONObject sampleRoot()
{
    return {{"columnsOrder", JSONArray{"c1", "c2", "c3"}},
            {"rowsOrder", JSONArray{"r1", "r2"}},
            {"columns", JSONObject{{"c1", entry(100)}, {"c2", entry(120)}, {"c3", entry(80)}}},
            {"rows", JSONObject{{"r1", entry(40)}, {"r2", entry(60)}}}};
}

} // namespace

TEST(GridGeometry, ConstructionNeedsAWellFormedGrid)
{
    const auto geometry = GridGeometry::fromItem(gridItem(sampleRoot()));
    // ASSERT ends the test here on failure, because the lines below dereference the optional.
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->columnOrder, (std::vector<QString>{"c1", "c2", "c3"}));
    EXPECT_EQ(geometry->rowOrder, (std::vector<QString>{"r1", "r2"}));
    EXPECT_EQ(geometry->columns.size(), 3u);
    EXPECT_EQ(geometry->base, std::nullopt);

    JSONObject withStyle = sampleRoot();
    withStyle.set("style", "not an object");
    // The base style is kept as the raw JSON value whatever its type, so a bad style does not
    // reject the grid; nullopt is for a missing member.
    EXPECT_EQ(GridGeometry::fromItem(gridItem(withStyle))->base, JSONValue("not an object"));

    const auto mixed = [] {
        JSONObject root = sampleRoot();
        // Ids that are not strings are dropped and the others keep their order. Neither "a" nor
        // "b" has an entry in columns, which does not stop construction either.
        root.set("columnsOrder", JSONArray{"a", 3, "b", nullptr});
        return root;
    }();
    EXPECT_EQ(GridGeometry::fromItem(gridItem(mixed))->columnOrder, (std::vector<QString>{"a", "b"}));

    EXPECT_FALSE(GridGeometry::fromItem(gridItem(sampleRoot(), "grid_text")));
    EXPECT_FALSE(GridGeometry::fromItem(gridItem(sampleRoot(), "Grid")));
    for (const char* member : {"columnsOrder", "rowsOrder", "columns", "rows"}) {
        // Starting from a fresh root on each pass keeps exactly one required member missing at a
        // time.
        JSONObject missing = sampleRoot();
        missing.remove(member);
        EXPECT_FALSE(GridGeometry::fromItem(gridItem(missing))) << member;
    }
    JSONObject arrayColumns = sampleRoot();
    // The container's type matters even when it is empty: an array cannot stand in for the entry
    // object, nor an object for the order array below.
    arrayColumns.set("columns", JSONArray{});
    EXPECT_FALSE(GridGeometry::fromItem(gridItem(arrayColumns)));
    JSONObject objectOrder = sampleRoot();
    objectOrder.set("rowsOrder", JSONObject{});
    EXPECT_FALSE(GridGeometry::fromItem(gridItem(objectOrder)));

    BoardItem noRoot;
    // The kind is set to grid directly, so the rejections below come from the source alone: first
    // an object without gridRoot, then a value that is not an object.
    noRoot.kind = ItemKind::grid;
    noRoot.source = JSONObject{};
    EXPECT_FALSE(GridGeometry::fromItem(noRoot));
    noRoot.source = JSONArray{};
    EXPECT_FALSE(GridGeometry::fromItem(noRoot));
}

TEST(GridGeometry, CellRect)
{
    const GridGeometry grid = *GridGeometry::fromItem(gridItem(sampleRoot()));
    // The origin is the sum of the sizes listed before the cell: c1 and c2 give 100 + 120 = 220,
    // and r1 gives 40.
    EXPECT_EQ(grid.cellRect("c3", "r2"), Rect(220, 40, 80, 60));
    EXPECT_EQ(grid.cellRect("c1", "r1"), Rect(0, 0, 100, 40));
    EXPECT_EQ(grid.cellRect("c4", "r1"), std::nullopt);
    EXPECT_EQ(grid.cellRect("c1", "r3"), std::nullopt);
    EXPECT_EQ(grid.cellRect("C1", "r1"), std::nullopt); // exact comparison

    JSONObject odd = sampleRoot();
    // c1 listed twice (the first place counts); c2's entry has no size; c0 has no entry.
    odd.set("columnsOrder", JSONArray{"c1", "c0", "c2", "c1", "c3"});
    odd.set("columns", JSONObject{{"c1", entry(100)}, {"c2", JSONObject{}}, {"c3", entry(80)}});
    const GridGeometry irregular = *GridGeometry::fromItem(gridItem(odd));
    EXPECT_EQ(irregular.cellRect("c1", "r1"), Rect(0, 0, 100, 40));
    // c0 has no entry and counts as 0, so c2 starts at 100. A listed column without a size gives a
    // rectangle of width 0, whereas an unlisted one gives nullopt.
    EXPECT_EQ(irregular.cellRect("c2", "r1"), Rect(100, 0, 0, 40));
    EXPECT_EQ(irregular.cellRect("c3", "r1"), Rect(200, 0, 80, 40)); // second c1 counts 100 again

    JSONObject stringSize = sampleRoot();
    // The text "40" is not converted to a number, and 7 is not an object, so both rows count as 0:
    // r2 starts at 0 and has no height.
    stringSize.set("rows", JSONObject{{"r1", JSONObject{{"size", "40"}}}, {"r2", 7}});
    EXPECT_EQ(GridGeometry::fromItem(gridItem(stringSize))->cellRect("c1", "r2"), Rect(0, 0, 100, 0));

    JSONObject noRows = sampleRoot();
    // r1 still has its entry in rows, but the order array decides which ids can be placed.
    noRows.set("rowsOrder", JSONArray{});
    EXPECT_EQ(GridGeometry::fromItem(gridItem(noRows))->cellRect("c1", "r1"), std::nullopt);
}

TEST(GridGeometry, CellPosition)
{
    BoardItem cell;
    // Both ids must be present as strings. The cases below break one condition at a time, ending
    // with a source that is not an object, and each yields nullopt, never a half-filled position.
    cell.source = JSONObject{{"_position", JSONObject{{"column", "c1"}, {"row", "r2"}}}};
    EXPECT_EQ(GridGeometry::cellPosition(cell), (GridGeometry::CellPosition{"c1", "r2"}));

    cell.source = JSONObject{{"_position", JSONObject{{"column", "c1"}, {"row", 2}}}};
    EXPECT_EQ(GridGeometry::cellPosition(cell), std::nullopt);
    cell.source = JSONObject{{"_position", JSONObject{{"column", "c1"}}}};
    EXPECT_EQ(GridGeometry::cellPosition(cell), std::nullopt);
    cell.source = JSONObject{{"_position", "c1:r2"}};
    EXPECT_EQ(GridGeometry::cellPosition(cell), std::nullopt);
    cell.source = nullptr;
    EXPECT_EQ(GridGeometry::cellPosition(cell), std::nullopt);
}

TEST(GridGeometry, CellStyleMergesBaseThenColumnThenRow)
{
    JSONObject root = sampleRoot();
    // The layers overlap on purpose: textAlign is set by the base, c1 and r2, and textBold by the
    // base and r1, so a wrong merge order changes a result.
    root.set("style", JSONObject{{"textBold", true}, {"backgroundColor", "#000"}, {"textAlign", "left"}});
    root.set("columns", JSONObject{{"c1", entry(100, JSONObject{{"fontSize", 18}, {"textAlign", "center"}})},
                                   {"c2", entry(120, "not a style")},
                                   {"c3", 5}});
    root.set("rows", JSONObject{{"r1", entry(40, JSONObject{{"textBold", false}, {"fontSize", 0}})},
                                {"r2", entry(60, JSONObject{{"textAlign", "right"}, {"textColor", "FFFFFF"}})}});
    const GridGeometry grid = *GridGeometry::fromItem(gridItem(root));

    // The base gives black fill, bold and left; c1 adds size 18 and replaces left with center; r1
    // then turns bold off.
    GridCellStyle c1r1;
    c1r1.fill = RGBA{0, 0, 0, 1};
    c1r1.bold = false;  // the row wins over the base
    c1r1.fontSize = 18; // a row font size of 0 is ignored
    c1r1.alignment = HorizontalAlignment::center;
    EXPECT_EQ(grid.cellStyle("c1", "r1"), c1r1);

    // c2's style is text and adds nothing, so fill and bold come straight from the base. r2
    // replaces left with right and adds white text, and the font size stays unset.
    GridCellStyle c2r2;
    c2r2.fill = RGBA{0, 0, 0, 1};
    c2r2.bold = true;
    c2r2.alignment = HorizontalAlignment::right;
    c2r2.textColor = RGBA{1, 1, 1, 1};
    EXPECT_EQ(grid.cellStyle("c2", "r2"), c2r2);
    EXPECT_EQ(grid.cellStyle("c3", "r2"), c2r2); // an entry that is not an object adds nothing

    // Unknown ids still get the base style.
    GridCellStyle baseOnly;
    baseOnly.fill = RGBA{0, 0, 0, 1};
    baseOnly.bold = true;
    baseOnly.alignment = HorizontalAlignment::left;
    // Unlike cellRect, which answers nullopt for an unlisted id, cellStyle always has a value
    // here, so getting a style does not show that the cell exists.
    EXPECT_EQ(grid.cellStyle("x", "y"), baseOnly);

    EXPECT_EQ(GridGeometry::fromItem(gridItem(sampleRoot()))->cellStyle("c1", "r1"), GridCellStyle{});
}

TEST(GridCellStyle, ApplyReadsOnlyWellTypedMembers)
{
    struct Case {
        JSONObject style;
        GridCellStyle expected;
    };
    GridCellStyle whiteHalf;
    whiteHalf.fill = RGBA{1, 1, 1, 0.5};
    GridCellStyle opaqueRed;
    opaqueRed.fill = RGBA{1, 0, 0, 1};
    GridCellStyle over;
    over.fill = RGBA{1, 0, 0, 2}; // opacity used unchanged
    GridCellStyle bold;
    bold.bold = true;
    GridCellStyle size;
    size.fontSize = 12.5;
    GridCellStyle right;
    right.alignment = HorizontalAlignment::right;
    // Opacity only modifies a background colour read from the same style: alone it sets nothing,
    // and as text it is ignored, leaving the colour's own alpha of 1. Alignment names are
    // case-sensitive, and text is not accepted for numbers, nor numbers for flags or colours.
    const Case cases[] = {
        {{{"backgroundOpacity", 0.5}}, {}},
        {{{"backgroundColor", "#fff"}, {"backgroundOpacity", 0.5}}, whiteHalf},
        {{{"backgroundColor", "ff0000"}, {"backgroundOpacity", "0.5"}}, opaqueRed},
        {{{"backgroundColor", "ff0000"}, {"backgroundOpacity", 2}}, over},
        {{{"backgroundColor", 16711680}}, {}},
        {{{"backgroundColor", "red"}}, {}},
        {{{"textBold", true}}, bold},
        {{{"textBold", 1}}, {}},
        {{{"fontSize", 12.5}}, size},
        {{{"fontSize", -2}}, {}},
        {{{"fontSize", "12"}}, {}},
        {{{"textAlign", "right"}}, right},
        {{{"textAlign", "Right"}}, {}},
        {{{"textAlign", "justify"}}, {}},
        {{{"textColor", "#12"}}, {}},
    };
    for (const auto& c : cases) {
        // A fresh cell for each case, since applyGridCellStyle writes over what is there and
        // earlier values would otherwise carry over.
        GridCellStyle cell;
        applyGridCellStyle(c.style, cell);
        EXPECT_EQ(cell, c.expected);
    }

    // Invalid members leave earlier values alone; non-objects set nothing.
    GridCellStyle kept = whiteHalf;
    // Starting with fill and alignment already set makes a reset to defaults show up, which an
    // empty cell would hide.
    kept.alignment = HorizontalAlignment::left;
    GridCellStyle cell = kept;
    applyGridCellStyle(JSONObject{{"backgroundColor", "#12345"}, {"textAlign", "middle"}}, cell);
    EXPECT_EQ(cell, kept);
    // The array wraps a style that would be valid by itself; it is not searched, so bold stays
    // unset.
    applyGridCellStyle(JSONArray{JSONObject{{"textBold", true}}}, cell);
    applyGridCellStyle(nullptr, cell);
    EXPECT_EQ(cell, kept);
}

TEST(GridCellStyle, ParseHexColor)
{
    // Valid text is three or six hex digits in either case, after at most one "#". In the short
    // form each digit is doubled, so "abc" reads as aa, bb, cc and its red is 170 / 255. "+12345"
    // and "0x1234" have the right length of six, so every character has to be checked: a lenient
    // number parser would accept the sign or prefix.
    const std::pair<const char*, std::optional<RGBA>> cases[] = {
        {"#fff", RGBA{1, 1, 1, 1}},
        {"abc", RGBA{0xaa / 255.0, 0xbb / 255.0, 0xcc / 255.0, 1}},
        {"#336699", RGBA{0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0, 1}},
        {"FFFFFF", RGBA{1, 1, 1, 1}},
        {"#Ff0000", RGBA{1, 0, 0, 1}},
        {"#", std::nullopt},
        {"", std::nullopt},
        {"abcd", std::nullopt},
        {"#12345", std::nullopt},
        {"1234567", std::nullopt},
        {"#ggg", std::nullopt},
        {"12345g", std::nullopt},
        {"##fff", std::nullopt},
        {"+12345", std::nullopt},
        {" fff", std::nullopt},
        {"0x1234", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseHexColor(text), expected) << text;
}
