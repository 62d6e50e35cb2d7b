// Integers of board.json are decided from the number's text, never through a
// double; whole doubles are written as plain digits while every one is exact.
#include "SampleBoards.h"

#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/JSON/CheckedInteger.h"
#include "core/Model/JSON/CodingError.h"
#include "core/Model/JSON/JSONNumberText.h"
#include "core/Model/JSON/JSONWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zuvo;

namespace {

// Splices idText into the JSON unquoted and unchanged, so the decoder meets the exact spelling of
// the number, such as 4200E-2, and not a value that C++ has already converted.
QByteArray boardWithID(const char* idText)
{
    const QByteArray item = QByteArray(R"({"id": )") + idText +
                            R"(, "miroID": "m", "kind": "k", "position": {"none": {}}, "rotation": 0,
                               "scale": 1, "style": {}, "source": null})";
    return test::boardWithItem(item.constData());
}

// A spelling of an item ID and the integer it must decode to.
struct IntegerCase {
    const char* text;
    std::optional<std::int64_t> value; // none: the read fails
};

} // namespace

TEST(IntegerText, ItemIDsAreReadExactlyOrRefused)
{
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    // Spelling does not matter, only the exact value: 4200E-2 is 42 and is accepted, while 123e-1
    // is 12.3 and is refused. 1e-400 is refused too, although a double would turn it into a whole
    // zero.
    const IntegerCase cases[] = {
        {"42", 42},
        {"42.0", 42},
        {"4.2e1", 42},
        {"4200E-2", 42},
        {"-0", 0},
        {"0.0e5", 0},
        {"9007199254740993.0", 9007199254740993}, // more digits than a double holds
        {"9007199254740993", 9007199254740993},
        {"9223372036854775807", max},
        {"9223372036854775807.000", max},
        {"-9223372036854775808", min},
        {"-9.223372036854775808e18", min},
        {"1e18", 1'000'000'000'000'000'000},
        {"4503599627370496.5", std::nullopt},   // a fraction a double would round away
        {"-9223372036854775809", std::nullopt}, // one past the lower end
        {"9223372036854775808", std::nullopt},
        {"1e19", std::nullopt},
        {"1e400", std::nullopt},
        {"1e-400", std::nullopt},
        {"0.5", std::nullopt},
        {"123e-1", std::nullopt},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray json = boardWithID(c.text);
        if (c.value) {
            const Board board = decodeBoard(json);
            // The next line indexes the vector, so a wrong size has to end the test here.
            ASSERT_EQ(board.items.size(), 1u);
            EXPECT_EQ(board.items[0].id, *c.value);
        } else {
            try {
                (void)decodeBoard(json);
                // Reached when the decoder accepts a text it should refuse. ADD_FAILURE records
                // that without throwing, so the catch below is not involved.
                ADD_FAILURE() << "decoded";
            } catch (const DecodingError& e) {
                EXPECT_EQ(e.kind(), DecodingError::Kind::dataCorrupted);
                EXPECT_EQ(e.path(), QStringLiteral("items[0].id"));
                // The message has to quote the number as it was written, which a converted value
                // could not give back.
                EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.text))) << e.message().toStdString();
            }
        }
    }
}

TEST(IntegerText, TextThatIsNoNumberGivesNone)
{
    for (const char* bad : {"", "-", "1.", ".5", "1e", "1e+", "+1", "1x", "0x10"})
        EXPECT_FALSE(integerOfNumberText(bad)) << bad;
}

TEST(CheckedInteger, OneSetOfBoundsForEveryConversion)
{
    // The range is lopsided: -2^63 is the smallest int64, but 2^63 is one more than the largest.
    // Both are exact doubles, so the bounds can be tested right at the edge.
    EXPECT_EQ(truncatedInt64(-0x1p63), std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(truncatedInt64(0x1p63));
    // Truncation goes toward zero, so -2.9 gives -2 and not -3; exactInt64 below refuses a
    // fraction instead.
    EXPECT_EQ(truncatedInt64(-2.9), -2);
    EXPECT_FALSE(truncatedInt64(std::nan("")));
    EXPECT_FALSE(truncatedInt64(-std::numeric_limits<double>::infinity()));
    EXPECT_EQ(exactInt64(-0x1p63), std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(exactInt64(2.5));
}

TEST(JSONWriter, WholeDoublesBelowTwoTo53AreWrittenAsDigits)
{
    // 1e6 must come out as digits although 1e21 keeps its exponent. 2^60 lies above the limit, but
    // its 19 digits are shorter than the form with an exponent. Negative zero keeps its sign.
    const std::pair<double, const char*> cases[] = {
        {1e6, "1000000\n"},
        {1.2e7, "12000000\n"},
        {-3e15, "-3000000000000000\n"},
        {0x1p53 - 1, "9007199254740991\n"},
        {0x1p53, "9007199254740992\n"}, // shortest form, which happens to be digits
        {1e21, "1e+21\n"},
        {0x1p60, "1152921504606846976\n"},
        {1e300, "1e+300\n"},
        {-0.0, "-0\n"},
        {0.0, "0\n"},
        {2.5e-7, "2.5e-07\n"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(encodeJSON(value).toStdString(), expected) << value;
}

TEST(NumberTextTest, OneLexerTwoGrammars)
{
    // One text with the verdict of each grammar: whether lexNumber must accept it as JSON and as
    // CSS.
    struct Case {
        std::string_view text;
        bool json;
        bool css;
    };
    // The CSS grammar is the wider one here: it also takes a leading plus, a missing digit on one
    // side of the point, and leading zeros. Both refuse an exponent without digits and trailing
    // text.
    const Case cases[] = {
        {"12", true, true},    {"-0.5e-3", true, true}, {"+1", false, true},     {".5", false, true},
        {"5.", false, true},   {"012", false, true},    {"-.5E+2", false, true}, {"1e", false, false},
        {".", false, false},   {"e5", false, false},    {"1.5x", false, false},  {"", false, false},
        {"--1", false, false}, {"+-1", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lexNumber(c.text, NumberSyntax::json).has_value(), c.json) << c.text;
        EXPECT_EQ(lexNumber(c.text, NumberSyntax::css).has_value(), c.css) << c.text;
    }
    EXPECT_EQ(doubleOfNumber(*lexNumber("+.5e1", NumberSyntax::css)), 5.0);
    // A number too small becomes a zero that keeps its sign, while one too large, as in the last
    // check, gives no value.
    const std::optional<double> tiny = doubleOfNumber(*lexNumber("-1e-999", NumberSyntax::css));
    ASSERT_TRUE(tiny);
    EXPECT_TRUE(*tiny == 0 && std::signbit(*tiny));
    EXPECT_FALSE(doubleOfNumber(*lexNumber("1e999", NumberSyntax::css)));
}
