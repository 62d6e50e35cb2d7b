/*
 * Checks how ResolvedStyle::resolve turns an item's kind, its short style keys and, for table
 * cells, a GridGeometry into one complete style. Most tests call the local resolve helper, which
 * builds a BoardItem, and compare fields with the base style or the defaults of the kind. They
 * cover three layers: the defaults, the style keys that a kind reads, and the table's style laid
 * over a grid_text cell. Keys with a wrong type or an impossible value are expected to leave the
 * default in place.
 */
#include "core/Model/BoardItem.h"
#include "core/Model/Items/GridGeometry.h"
#include "core/Model/Items/ResolvedStyle.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zuvo;

namespace {

// RGBA components run from 0 to 1, with alpha last.
const RGBA black{0, 0, 0, 1};
const RGBA white{1, 1, 1, 1};
// The default border of grids, grid cells and frames.
const RGBA tableBorder{0.8, 0.8, 0.82, 1};

// Builds an item with just the parts that resolve reads. Without further arguments it has no style
// keys, no grid and a null source, so the result shows the defaults of the kind.
ResolvedStyle resolve(const char* kind, JSONObject style = {}, const GridGeometry* grid = nullptr,
                      JSONValue source = nullptr)
{
    BoardItem item;
    item.setKindName(kind);
    item.style = std::move(style);
    item.source = std::move(source);
    return ResolvedStyle::resolve(item, grid);
}

} // namespace

TEST(ResolvedStyle, BaseStyle)
{
    const ResolvedStyle base = ResolvedStyle::base();
    // No fill and a transparent fill are different things: nullopt means that nothing is painted.
    EXPECT_EQ(base.fill, std::nullopt);
    EXPECT_EQ(base.textColor, black);
    EXPECT_EQ(base.fontSize, 14);
    EXPECT_FALSE(base.autoFitsText);
    EXPECT_EQ(base.fontFamily, std::nullopt);
    EXPECT_FALSE(base.bold || base.italic || base.underline || base.strikethrough);
    EXPECT_EQ(base.horizontal, HorizontalAlignment::center);
    EXPECT_EQ(base.vertical, VerticalAlignment::middle);
    EXPECT_EQ(base.borderColor, std::nullopt);
    EXPECT_EQ(base.borderWidth, 0);
    EXPECT_EQ(base.cornerRadius, 0);
    EXPECT_EQ(base.shape, ShapeKind::rectangle);
    EXPECT_EQ(base.lineColor, black);
    EXPECT_EQ(base.lineWidth, 2);
    EXPECT_EQ(base.startArrow, ArrowHead::none);
    EXPECT_EQ(base.endArrow, ArrowHead::none);
}

// Each kind's defaults with no style keys, as differences from the base style.
TEST(ResolvedStyle, KindDefaults)
{
    // Starting from the base makes each block below list just the fields in which a kind differs.
    // A changed base default is caught by the BaseStyle test and not here.
    ResolvedStyle sticker = ResolvedStyle::base();
    sticker.fill = RGBA{1, 0.95, 0.55, 1};
    sticker.fontSize = 16;
    sticker.autoFitsText = true;

    ResolvedStyle text = ResolvedStyle::base();
    text.horizontal = HorizontalAlignment::left;
    text.vertical = VerticalAlignment::top;

    ResolvedStyle grid = ResolvedStyle::base();
    grid.fill = white;
    grid.borderColor = tableBorder;
    grid.borderWidth = 1;

    ResolvedStyle gridText = ResolvedStyle::base();
    gridText.borderColor = tableBorder;
    gridText.borderWidth = 1;

    ResolvedStyle frame = ResolvedStyle::base();
    frame.fill = white;
    frame.borderColor = tableBorder;
    frame.borderWidth = 1;
    frame.textColor = RGBA{0.4, 0.4, 0.4, 1};

    ResolvedStyle paint = ResolvedStyle::base();
    paint.lineWidth = 4;

    // Kinds with nothing of their own, and unknown ones such as the capitalised "Sticker", fall
    // back to the plain base style.
    const std::pair<const char*, ResolvedStyle> cases[] = {
        {"sticker", sticker},
        {"text", text},
        {"shape", ResolvedStyle::base()},
        {"grid", grid},
        {"grid_text", gridText},
        {"frame", frame},
        {"line", ResolvedStyle::base()},
        {"paint", paint},
        {"image", ResolvedStyle::base()},
        {"kanban", ResolvedStyle::base()},
        {"card", ResolvedStyle::base()},
        {"Sticker", ResolvedStyle::base()}, // kinds are exact
    };
    for (const auto& [kind, expected] : cases)
        EXPECT_EQ(resolve(kind), expected) << kind;
}

TEST(ResolvedStyle, CommonKeysForEveryKind)
{
    // Flags accept numbers as well as booleans: a nonzero one such as 2 or -0.5 is on, and 0 is
    // off. Colours are packed as 0xRRGGBB, so 16711680, which is 0xFF0000, is red.
    const JSONObject style{{"ffn", "OpenSans"}, {"b", true},  {"i", 2},        {"u", -0.5}, {"s", 0},
                           {"ta", "r"},         {"tav", "b"}, {"tc", 16711680}};
    for (const char* kind : {"sticker", "shape", "kanban", "unknown", "image", "line"}) {
        const ResolvedStyle s = resolve(kind, style);
        EXPECT_EQ(s.fontFamily, QString("OpenSans")) << kind;
        EXPECT_TRUE(s.bold && s.italic && s.underline) << kind;
        EXPECT_FALSE(s.strikethrough) << kind;
        EXPECT_EQ(s.horizontal, HorizontalAlignment::right) << kind;
        EXPECT_EQ(s.vertical, VerticalAlignment::bottom) << kind;
        EXPECT_EQ(s.textColor, (RGBA{1, 0, 0, 1})) << kind;
    }

    // Wrong types fall back: a numeric font name, string flags, numeric letters.
    const ResolvedStyle odd = resolve("shape", {{"ffn", 3}, {"b", "true"}, {"ta", 1}, {"tav", true}, {"tc", "red"}});
    // None of the five values is converted: the string "true" does not switch bold on, and the
    // number 3 does not become a font name.
    EXPECT_EQ(odd.fontFamily, std::nullopt);
    EXPECT_FALSE(odd.bold);
    EXPECT_EQ(odd.horizontal, HorizontalAlignment::center);
    EXPECT_EQ(odd.vertical, VerticalAlignment::middle);
    EXPECT_EQ(odd.textColor, black);
}

TEST(ResolvedStyle, TextColourNumbers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The valid range is 0 to 16777215 (0xFFFFFF). One more, a negative, a NaN or a huge number
    // gives the default black. A fraction is cut off, so 255.9 counts as 255, pure blue.
    const std::pair<JSONValue, RGBA> cases[] = {
        {-1, black}, {16777215, white}, {16777216, black}, {nan, black}, {1e300, black}, {255.9, RGBA{0, 0, 1, 1}},
    };
    for (const auto& [tc, expected] : cases)
        EXPECT_EQ(resolve("text", {{"tc", tc}}).textColor, expected);
}

TEST(ResolvedStyle, StickerKeys)
{
    // A usable size switches off the fitting of text that stickers start with. 255 is 0x0000FF,
    // blue.
    const ResolvedStyle sized = resolve("sticker", {{"fs", 24}, {"sbc", 255}});
    EXPECT_EQ(sized.fontSize, 24);
    EXPECT_FALSE(sized.autoFitsText);
    EXPECT_EQ(sized.fill, (RGBA{0, 0, 1, 1}));

    // A size of zero, a negative one or a string does not count as set, so the sticker keeps size
    // 16 and goes on fitting its text.
    for (const JSONValue& fs : {JSONValue(0), JSONValue("24"), JSONValue(-5)}) {
        const ResolvedStyle fitted = resolve("sticker", {{"fs", fs}});
        EXPECT_EQ(fitted.fontSize, 16);
        EXPECT_TRUE(fitted.autoFitsText);
    }
    // A sticker reads "sbc", not "bc".
    EXPECT_EQ(resolve("sticker", {{"bc", 255}}).fill, (RGBA{1, 0.95, 0.55, 1}));
}

TEST(ResolvedStyle, TextKeys)
{
    // Text items start left-aligned rather than centred, so a "ta" of the wrong type falls back to
    // left.
    EXPECT_EQ(resolve("text", {{"ta", "c"}}).horizontal, HorizontalAlignment::center);
    EXPECT_EQ(resolve("text", {{"ta", "r"}}).horizontal, HorizontalAlignment::right);
    EXPECT_EQ(resolve("text", {{"ta", 7}}).horizontal, HorizontalAlignment::left);
    // Text stays at the top whatever "tav" says, unlike the kinds in CommonKeysForEveryKind.
    EXPECT_EQ(resolve("text", {{"tav", "b"}}).vertical, VerticalAlignment::top);

    // 65280 is 0x00FF00, green, and "bo" becomes its alpha. The border colour 0 is a real colour,
    // black, and must not be taken for a missing key.
    const ResolvedStyle s = resolve("text", {{"bc", 65280}, {"bo", 0.25}, {"fs", 30}, {"brc", 0}, {"brw", 2}});
    EXPECT_EQ(s.fill, (RGBA{0, 1, 0, 0.25}));
    EXPECT_EQ(s.fontSize, 30);
    EXPECT_EQ(s.borderColor, black);
    EXPECT_EQ(s.borderWidth, 2);
    // Opacity alone does not create a fill; it needs a colour to apply to.
    EXPECT_EQ(resolve("text", {{"bo", 0.5}}).fill, std::nullopt);
}

TEST(ResolvedStyle, ShapeKeys)
{
    EXPECT_EQ(resolve("shape").fill, std::nullopt);
    EXPECT_EQ(resolve("shape", {{"bc", 16711680}, {"bo", 0.5}}).fill, (RGBA{1, 0, 0, 0.5}));
    // An opacity of the wrong type leaves the colour opaque instead of dropping it.
    EXPECT_EQ(resolve("shape", {{"bc", 16711680}, {"bo", "0.5"}}).fill, (RGBA{1, 0, 0, 1}));
    EXPECT_EQ(resolve("shape", {{"fs", 20}}).fontSize, 20);

    // The code is cut to a whole number before the lookup, so 4.9 counts as 4, the ellipse. The
    // sign is kept: -4 is unknown and gives a rectangle, as do strings, infinities, NaN and
    // numbers too large for an integer.
    const std::pair<JSONValue, ShapeKind> codes[] = {
        {3, ShapeKind::rectangle},
        {5, ShapeKind::rectangle},
        {0, ShapeKind::rectangle},
        {4.9, ShapeKind::ellipse},
        {-4, ShapeKind::rectangle},
        {7, ShapeKind::roundedRectangle},
        {8, ShapeKind::diamond},
        {12, ShapeKind::rightArrow},
        {22, ShapeKind::cloud},
        {"4", ShapeKind::rectangle},
        {1e300, ShapeKind::rectangle},
        {std::numeric_limits<double>::infinity(), ShapeKind::rectangle},
        {std::numeric_limits<double>::quiet_NaN(), ShapeKind::rectangle},
    };
    // The trace prints -1 for a code that is not a number.
    for (const auto& [st, expected] : codes)
        EXPECT_EQ(resolve("shape", {{"st", st}}).shape, expected) << st.asNumber().value_or(-1);
    // Only shapes read "st".
    EXPECT_EQ(resolve("text", {{"st", 4}}).shape, ShapeKind::rectangle);
}

TEST(ResolvedStyle, BorderGroup)
{
    // A kind with its style keys, and the border colour, width and corner radius they must resolve
    // to.
    struct Case {
        const char* kind;
        JSONObject style;
        std::optional<RGBA> color;
        double width;
        double radius;
    };
    // Width counts only together with a valid colour: "brw" 3 without "brc", or with the invalid
    // colour -1, gives width 0. The radius needs no colour and survives in both cases. A negative
    // width becomes 0, and "bro" is the alpha of the border.
    const Case cases[] = {
        {"shape", {{"brw", 3}}, std::nullopt, 0, 0},
        {"shape", {{"brc", 0}, {"brw", 3}}, black, 3, 0},
        {"shape", {{"brr", 8}}, std::nullopt, 0, 8},
        {"shape", {{"brc", 255}, {"bro", 0.3}, {"brw", -1}, {"brr", 0}}, RGBA{0, 0, 1, 0.3}, 0, 0},
        {"image", {{"brc", 16777215}, {"brw", 1.5}, {"brr", 4}}, white, 1.5, 4},
        {"text", {{"brc", -1}, {"brw", 3}, {"brr", 2}}, std::nullopt, 0, 2},
        // Kinds without the border group ignore its keys.
        {"sticker", {{"brc", 0}, {"brw", 3}, {"brr", 8}}, std::nullopt, 0, 0},
        {"frame", {{"brc", 0}, {"brw", 3}}, tableBorder, 1, 0},
    };
    for (const auto& c : cases) {
        const ResolvedStyle s = resolve(c.kind, c.style);
        EXPECT_EQ(s.borderColor, c.color) << c.kind;
        EXPECT_EQ(s.borderWidth, c.width) << c.kind;
        EXPECT_EQ(s.cornerRadius, c.radius) << c.kind;
    }

    // applyBorder overwrites whatever the style held before.
    ResolvedStyle styled = ResolvedStyle::base();
    styled.borderColor = white;
    styled.borderWidth = 5;
    styled.cornerRadius = 5;
    // With no keys at all, the colour, width and radius set above must all go back to none and
    // zero.
    ResolvedStyle::applyBorder({}, styled);
    EXPECT_EQ(styled.borderColor, std::nullopt);
    EXPECT_EQ(styled.borderWidth, 0);
    EXPECT_EQ(styled.cornerRadius, 0);
}

TEST(ResolvedStyle, LineGroup)
{
    // A line takes its width from "ls" and its colour from "lc". The two ends are read separately,
    // 1 being an open head and 2 a filled one.
    const ResolvedStyle arrows = resolve("line", {{"a_start", 1}, {"a_end", 2}, {"ls", 3}, {"lc", 255}, {"lo", 0.2}});
    EXPECT_EQ(arrows.startArrow, ArrowHead::open);
    EXPECT_EQ(arrows.endArrow, ArrowHead::filled);
    EXPECT_EQ(arrows.lineWidth, 3);
    EXPECT_EQ(arrows.lineColor, (RGBA{0, 0, 1, 1})); // "lo" is not read for lines

    // Codes are cut to whole numbers, so 0.9 is 0, no head, and 1.7 is 1, an open head. The other
    // whole codes tried, 2 and even -3, give a filled head. Strings, booleans, NaN and a number
    // too large for an integer give none.
    const std::pair<JSONValue, ArrowHead> heads[] = {
        {0, ArrowHead::none},     {0.9, ArrowHead::none},
        {1, ArrowHead::open},     {1.7, ArrowHead::open},
        {-3, ArrowHead::filled},  {2, ArrowHead::filled},
        {"1", ArrowHead::none},   {true, ArrowHead::none},
        {1e300, ArrowHead::none}, {std::numeric_limits<double>::quiet_NaN(), ArrowHead::none},
    };
    for (const auto& [code, expected] : heads)
        EXPECT_EQ(resolve("line", {{"a_end", code}}).endArrow, expected) << code.asNumber().value_or(-1);

    // The width key "t" belongs to paint, so a line keeps its default of 2.
    EXPECT_EQ(resolve("line", {{"t", 9}}).lineWidth, 2);

    // Without "lc" the opacity has nothing to apply to, and the default black stays opaque.
    const ResolvedStyle paintBlack = resolve("paint", {{"lo", 0.5}});
    EXPECT_EQ(paintBlack.lineColor, black);
    // Paint swaps the keys of a line: the width comes from "t", "lo" is used as alpha, and both
    // "ls" and the arrow keys are ignored.
    const ResolvedStyle paint = resolve("paint", {{"lo", 0.5}, {"lc", 255}, {"t", 6}, {"ls", 9}, {"a_end", 2}});
    EXPECT_EQ(paint.lineColor, (RGBA{0, 0, 1, 0.5}));
    EXPECT_EQ(paint.lineWidth, 6);
    EXPECT_EQ(paint.endArrow, ArrowHead::none);
    EXPECT_EQ(resolve("paint", {{"ls", 9}}).lineWidth, 4);

    // Other kinds do not read line keys.
    EXPECT_EQ(resolve("shape", {{"lc", 255}, {"ls", 9}}).lineColor, black);
}

TEST(ResolvedStyle, FrameKeys)
{
    // The text colour key must win over the grey that frames start with, and the size key over 14.
    const ResolvedStyle s = resolve("frame", {{"bc", 255}, {"bo", 0.1}, {"tc", 16777215}, {"fs", 40}});
    EXPECT_EQ(s.fill, (RGBA{0, 0, 1, 1})); // frames ignore "bo"
    EXPECT_EQ(s.textColor, white);
    EXPECT_EQ(s.fontSize, 40);
}

namespace {

// A 2 x 2 table: a grey base with bold text, a right-aligned column "c2" with
// font size 18, and a row "r2" that turns bold off and fills red at half alpha.
GridGeometry sampleGrid()
{
    BoardItem grid;
    grid.kind = ItemKind::grid;
    // Table styles use long key names and CSS-like values, not the short keys and packed numbers
    // of an item's own style.
    const JSONObject column2Style{{"textAlign", "right"}, {"fontSize", 18}};
    // "#f00" is the three-digit form of ff0000. The opacity is a key of its own and becomes the
    // alpha of the fill.
    const JSONObject row2Style{{"textBold", false}, {"backgroundColor", "#f00"}, {"backgroundOpacity", 0.5}};
    grid.source = JSONObject{
        {"gridRoot", JSONObject{{"columnsOrder", JSONArray{"c1", "c2"}},
                                {"rowsOrder", JSONArray{"r1", "r2"}},
                                {"columns", JSONObject{{"c1", JSONObject{{"size", 100}}},
                                                       {"c2", JSONObject{{"size", 50}, {"style", column2Style}}}}},
                                {"rows", JSONObject{{"r1", JSONObject{{"size", 40}}},
                                                    {"r2", JSONObject{{"size", 40}, {"style", row2Style}}}}},
                                {"style", JSONObject{{"textBold", true}, {"textColor", "336699"}}}}}};
    // The result is dereferenced at once, so the source above has to stay a table that fromItem
    // accepts, with both orders naming columns and rows that exist.
    return *GridGeometry::fromItem(grid);
}

// The part of a cell's source that ties it to the table: the IDs of its column and row, which must
// match those in sampleGrid.
JSONValue cellSource(const char* column, const char* row)
{
    return JSONObject{{"_position", JSONObject{{"column", column}, {"row", row}}}};
}

} // namespace

TEST(ResolvedStyle, GridTextCellsTakeTheTableStyle)
{
    const GridGeometry grid = sampleGrid();
    // Each key here disagrees with the table or with the cell defaults, so a value that leaks
    // through from the cell shows up in the checks below.
    const JSONObject keys{{"fs", 30}, {"ta", "l"}, {"tav", "t"}, {"b", false}, {"tc", 255}};

    // No grid: the fixed cell defaults stand and the cell's own size/alignment keys are ignored.
    const ResolvedStyle plain = resolve("grid_text", keys, nullptr, cellSource("c2", "r1"));
    EXPECT_EQ(plain.fontSize, 14);
    EXPECT_EQ(plain.horizontal, HorizontalAlignment::center);
    EXPECT_EQ(plain.vertical, VerticalAlignment::middle);
    EXPECT_EQ(plain.fill, std::nullopt);
    // The text colour is one of the cell's own keys that does apply while there is no grid.
    EXPECT_EQ(plain.textColor, (RGBA{0, 0, 1, 1}));

    // Row r1 has no style, so this cell combines the table's base with column c2: size 18 and
    // right-aligned from the column, bold and text colour from the base.
    const ResolvedStyle c2r1 = resolve("grid_text", keys, &grid, cellSource("c2", "r1"));
    EXPECT_EQ(c2r1.fontSize, 18);
    EXPECT_EQ(c2r1.horizontal, HorizontalAlignment::right);
    // The cell itself says "b" false; the table's bold wins.
    EXPECT_TRUE(c2r1.bold);
    EXPECT_EQ(c2r1.fill, std::nullopt); // a cell style without fill leaves no fill
    // "336699" is read without a leading "#", and it replaces the blue that the cell's own "tc"
    // would give.
    EXPECT_EQ(c2r1.textColor, (RGBA{0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0, 1}));
    EXPECT_EQ(c2r1.borderColor, tableBorder);
    EXPECT_EQ(c2r1.borderWidth, 1);

    // Column c1 has no style, so row r2 decides: it turns off the base's bold and adds the red
    // fill. The size is the default 14, not the cell's own 30.
    const ResolvedStyle c1r2 = resolve("grid_text", keys, &grid, cellSource("c1", "r2"));
    EXPECT_EQ(c1r2.fontSize, 14);
    EXPECT_EQ(c1r2.horizontal, HorizontalAlignment::center);
    EXPECT_FALSE(c1r2.bold);
    EXPECT_EQ(c1r2.fill, (RGBA{1, 0, 0, 0.5}));

    // No cell position in the source: the grid is not consulted.
    const ResolvedStyle orphan = resolve("grid_text", {}, &grid, JSONObject{});
    // The table's base style is bold, so false here proves that none of it was applied.
    EXPECT_FALSE(orphan.bold);
    EXPECT_EQ(orphan.fill, std::nullopt);

    // Only grid_text uses the grid.
    EXPECT_EQ(resolve("text", {}, &grid, cellSource("c2", "r2")), resolve("text"));
}
