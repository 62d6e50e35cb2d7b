/*
 * Checks how loosely typed style values become integers, flags, sizes, opacities, colours, shapes
 * and alignments. Most tests run a table of inputs through one conversion and compare exact
 * results. The conversions do not throw on a value of the wrong type or a missing one: they give
 * an empty result or a fixed default. A null pointer stands for a missing value; shape codes use
 * an empty optional instead.
 */
#include "core/Model/JSONValue.h"
#include "core/Model/Style/RGBA.h"
#include "core/Model/Style/StyleEnums.h"
#include "core/Model/Style/StyleValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zuvo;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

} // namespace

// The fraction is cut towards zero, so -4.9 gives -4 and not -5. The range is lopsided: -2^63 fits
// in 64 bits and 2^63 does not, and both are exact doubles, so the limits can be tested precisely.
TEST(StyleValues, IntegerPartIsTruncatedAndRangeChecked)
{
    struct Case {
        JSONValue value;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {4.9, 4},
        {-4.9, -4},
        {-0.5, 0},
        {1e18, 1000000000000000000},
        {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
        {9223372036854775808.0, std::nullopt}, // 2^63 does not fit
        {1e300, std::nullopt},
        {-1e300, std::nullopt},
        {kInf, std::nullopt},
        {-kInf, std::nullopt},
        {kNaN, std::nullopt},
        {"4", std::nullopt},
        {true, std::nullopt},
        {nullptr, std::nullopt},
    };
    // The message prints the number at fault, or -1 for a value that is not a number.
    for (const auto& c : cases)
        EXPECT_EQ(styleInteger(&c.value), c.expected) << c.value.asNumber().value_or(-1);
    EXPECT_EQ(styleInteger(nullptr), std::nullopt);
}

// Numbers count as true unless they equal zero, so NaN is true and -0.0 is false. Strings and
// arrays are false whatever they hold, even "true".
TEST(StyleValues, Flags)
{
    struct Case {
        JSONValue value;
        bool expected;
    };
    const Case cases[] = {
        {true, true}, {2, true},     {-0.5, true},    {kNaN, true},     {false, false},
        {0, false},   {-0.0, false}, {"true", false}, {nullptr, false}, {JSONArray{1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(styleFlag(&c.value), c.expected);
    EXPECT_FALSE(styleFlag(nullptr));
}

TEST(StyleValues, PositiveNumbersAndOpacities)
{
    // NaN fails every ordered comparison, so it is not positive, and the text "24" is not
    // converted to a number.
    const JSONValue positive(24), zero(0), negative(-3), notANumber(kNaN), text("24");
    EXPECT_EQ(stylePositiveNumber(&positive), 24);
    for (const JSONValue* v : {&zero, &negative, &notANumber, &text})
        EXPECT_EQ(stylePositiveNumber(v), std::nullopt);
    EXPECT_EQ(stylePositiveNumber(nullptr), std::nullopt);

    // Opacities are taken as they stand, not clamped; non-numbers give 1.
    const JSONValue half(0.5), over(3), under(-1);
    EXPECT_EQ(styleOpacity(&half), 0.5);
    EXPECT_EQ(styleOpacity(&over), 3);
    EXPECT_EQ(styleOpacity(&under), -1);
    EXPECT_EQ(styleOpacity(&text), 1);
    EXPECT_EQ(styleOpacity(nullptr), 1);
}

// The number is read as 0xRRGGBB and the second argument becomes the alpha: 16711680 is 0xFF0000,
// which gives red. The sign is judged before the fraction is cut, so -0.5 is refused although its
// integer part is 0, while -0.0 is black.
TEST(StyleValues, ColourNumbers)
{
    struct Case {
        JSONValue value;
        std::optional<RGBA> expected;
    };
    const Case cases[] = {
        {16711680, RGBA{1, 0, 0, 0.5}},
        {255, RGBA{0, 0, 1, 0.5}},
        {16777215, RGBA{1, 1, 1, 0.5}},
        {16777216, RGBA{0, 0, 0, 0.5}},             // bits above the low 24 are dropped
        {16777216.0 + 65280.9, RGBA{0, 1, 0, 0.5}}, // integer part, then the low 24 bits
        {0, RGBA{0, 0, 0, 0.5}},
        {-0.0, RGBA{0, 0, 0, 0.5}},
        {-1, std::nullopt},
        {-0.5, std::nullopt},
        {kNaN, std::nullopt},
        {kInf, std::nullopt},
        {1e300, std::nullopt},                 // beyond 64 bits: no colour
        {9223372036854775808.0, std::nullopt}, // 2^63
        {"#ff0000", std::nullopt},
        {"255", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RGBA::fromStyleNumber(&c.value, 0.5), c.expected) << c.value.asNumber().value_or(-1);
    EXPECT_EQ(RGBA::fromStyleNumber(nullptr, 1), std::nullopt);

    // The largest double below 2^63 (0x7FFFFFFFFFFFFC00) still reads by its low 24 bits.
    const JSONValue big(9223372036854774784.0);
    // The low 24 bits are 0xFFFC00: red 255, green 252 and blue 0.
    EXPECT_EQ(RGBA::fromStyleNumber(&big, 1), (RGBA{1, 252 / 255.0, 0, 1}));
}

TEST(StyleEnums, ShapeCodes)
{
    struct Case {
        std::optional<std::int64_t> code;
        ShapeKind expected;
    };
    // Codes without a shape of their own fall back to the rectangle, as do a missing code and -4,
    // whose sign is not ignored.
    const Case cases[] = {
        {4, ShapeKind::ellipse},    {7, ShapeKind::roundedRectangle},
        {8, ShapeKind::diamond},    {12, ShapeKind::rightArrow},
        {22, ShapeKind::cloud},     {3, ShapeKind::rectangle},
        {5, ShapeKind::rectangle},  {0, ShapeKind::rectangle},
        {-4, ShapeKind::rectangle}, {std::nullopt, ShapeKind::rectangle},
    };
    // A missing code prints as -999, which is not among the cases, so the message stays
    // unambiguous.
    for (const auto& c : cases)
        EXPECT_EQ(shapeKindFromStyleCode(c.code), c.expected) << c.code.value_or(-999);
}

// Matching is exact: one lowercase letter, so "L" and "left" give the centre. Each axis knows just
// its own letters, so "t" is centred horizontally and "l" is in the middle vertically.
TEST(StyleEnums, AlignmentLetters)
{
    const QString l("l"), r("r"), t("t"), b("b"), c("c"), upperL("L"), empty, word("left");
    EXPECT_EQ(horizontalAlignmentFromStyleLetter(&l), HorizontalAlignment::left);
    EXPECT_EQ(horizontalAlignmentFromStyleLetter(&r), HorizontalAlignment::right);
    for (const QString* other : {&c, &upperL, &empty, &word, &t})
        EXPECT_EQ(horizontalAlignmentFromStyleLetter(other), HorizontalAlignment::center);
    EXPECT_EQ(horizontalAlignmentFromStyleLetter(nullptr), HorizontalAlignment::center);

    EXPECT_EQ(verticalAlignmentFromStyleLetter(&t), VerticalAlignment::top);
    EXPECT_EQ(verticalAlignmentFromStyleLetter(&b), VerticalAlignment::bottom);
    for (const QString* other : {&c, &l, &empty})
        EXPECT_EQ(verticalAlignmentFromStyleLetter(other), VerticalAlignment::middle);
    EXPECT_EQ(verticalAlignmentFromStyleLetter(nullptr), VerticalAlignment::middle);
}
