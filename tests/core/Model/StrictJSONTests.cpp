// Every JSON document is read whole or refused whole: a fault anywhere, text
// after the value, or a literal with letters or digits of its own fails with
// the path of the value at fault. Numbers are exact however they are written,
// and strings keep every code point, U+FEFF included.
#include "SampleBoards.h"

#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/JSON/JSONReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace zuvo;

namespace {

// Turns the thrown error into a value that tests can inspect; an empty result means the text was
// read. Other exception types are not caught here and fail the calling test.
std::optional<DecodingError> failure(const QByteArray& text)
{
    try {
        (void)parseJSON(text);
    } catch (const DecodingError& e) {
        return e;
    }
    return std::nullopt;
}

// The number is pasted in as raw text, so spellings that a double could not hold, such as 1e400,
// reach the board decoder unchanged.
QByteArray boardWithRotation(const QByteArray& rotation)
{
    const QByteArray item = R"({"id": 1, "miroID": "m", "kind": "k", "position": {"none": {}}, "rotation": )" + rotation
                            + R"(, "scale": 1, "style": {}, "source": null})";
    return test::boardWithItem(item.constData());
}

// Built from its code point because the character is invisible in source text.
const QString kMark(QChar(0xFEFF));

} // namespace

// The path names the innermost value that was being read when the fault appeared. A fault between
// an object's members belongs to the object, so {"a":"b" "c":1} fails at the root, whose path is
// empty, while a bad element such as 01 in {"a":[0,01]} fails at a[1].
TEST(StrictJSON, MalformedDocumentsFailAtTheirPath)
{
    const struct {
        const char* text;
        const char* path;
    } cases[] = {
        {R"({"a":"b":1,"c":2})", ""}, // a value after a string's value
        {R"({"a":{"b":"c":1},"d":2})", "a"},
        {R"({"a":["x":1]})", "a[1]"}, // found where the next element should start
        {R"([{"x":"y" "z"}])", "[0]"},
        {R"({"a":"b" "c":1})", ""},
        {R"({"a":1}x)", ""}, // trailing junk
        {R"({"a":1}{})", ""},
        {R"([1]])", ""},
        {R"("a"x)", ""},
        {"false4", ""}, // a literal run on
        {"falsex", ""},
        {"true1", ""},
        {"nullx", ""},
        {"-01", ""},
        {"1.", ""},
        {"[false4]", "[0]"},
        {R"({"a":nul})", "a"},
        {R"({"a":[1,2)", ""}, // unterminated containers
        {R"({"a":"b")", ""},
        {R"({"a":{})", ""},
        {"[[]", "[1]"},
        {R"({"a":"\uD800"})", "a"}, // lone surrogates
        {R"({"a":["\uDC00"]})", "a[0]"},
        {R"({"a":"\uD800\u0041"})", "a"},
        {R"({"\uDFFF":1})", ""},
        {R"({"a":[0,01]})", "a[1]"}, // numbers outside the grammar
        {R"({"a":[0,1e]})", "a[1]"},
        {R"({"a":[0,12345678901234567890x]})", "a[1]"},
        {R"({"a":[0,-]})", "a[1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto e = failure(c.text);
        // This has to be an ASSERT, because the next lines dereference the error. It ends the test
        // at the first text that was wrongly read.
        ASSERT_TRUE(e) << "read";
        EXPECT_EQ(e->kind(), DecodingError::Kind::dataCorrupted) << e->description().toStdString();
        EXPECT_EQ(e->path().toStdString(), c.path) << e->description().toStdString();
    }
}

// Faults like those above, now sent through the board decoder: nothing of the board may be
// returned, and the path must lead from the board's root to the faulty value.
TEST(StrictJSON, ABoardWithAFaultAfterAStringIsRefusedWhole)
{
    // The stray :2 follows the string of "kind", so the fault lies between members and the path
    // stops at the item, items[0], not at its kind.
    const QByteArray item = R"({"id": 1, "miroID": "m", "kind": "k":2, "position": {"none": {}}, "rotation": 0,
                                "scale": 1, "style": {}, "source": null})";
    const struct {
        QByteArray text;
        const char* path;
    } cases[] = {
        {R"({"schemaVersion":1,"sourceBoardID":"s","title":"Board":1,"team":"T","items":[]})", ""},
        {R"({"schemaVersion":1,"sourceBoardID":"s","title":"Board","items":[]}x)", ""},
        {R"({"schemaVersion":1,"sourceBoardID":"s","title":"Board","items":[]})"
         "false",
         ""},
        {test::boardWithItem(item.constData()), "items[0]"},
        {test::boardWithItem(R"({"id": 1, "miroID": "m", "kind": "k", "position": {"none": {}}, "rotation": 0,
                                 "scale": 1, "style": {"a": "b": "c"}, "source": null})"),
         "items[0].style"},
        {test::boardWithItem(R"({"id": 1, "miroID": "m", "kind": "k", "position": {"none": {}}, "rotation": 0,
                                 "scale": 1, "style": {}, "source": {"t": "\uD800"}})"),
         "items[0].source.t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.constData());
        try {
            (void)decodeBoard(c.text);
            // Reached when no exception came; without it a board that was wrongly accepted would
            // pass unnoticed.
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), DecodingError::Kind::dataCorrupted) << e.description().toStdString();
            EXPECT_EQ(e.path().toStdString(), c.path) << e.description().toStdString();
        }
    }
}

// Each spelling is read in three places: as an array element, as an item's rotation in a board,
// and alone as the whole document. Values too small for a double round to zero or to the smallest
// subnormal, while those too large are refused rather than turned into infinity.
TEST(StrictJSON, NumbersAreReadExactlyOrRefused)
{
    // Half of this value is about 2.47032822920623272e-324. The case 2.4703282292062328e-324 lies
    // just above that half, so it must round up to this value and not down to zero.
    const double minSubnormal = std::numeric_limits<double>::denorm_min();
    const struct {
        const char* text;
        std::optional<double> value; // none: refused
    } cases[] = {
        {"0.95000000000000000000", 0.95},
        {"0.92233720368574758075", 0.92233720368574758075},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"1.00000000000000000000000000001", 1.0},
        {"-2.718281828459045235360287471352", -2.718281828459045235360287471352},
        {"100000000000000000000000000000e-29", 1.0},
        {"0.000000000000000000000000000001e30", 1.0},
        {"9223372036854775807", 9223372036854775807.0}, // 2^63 - 1 rounds to 2^63
        {"9223372036854775808", 9223372036854775808.0},
        {"-9223372036854775809", -9223372036854775809.0},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"4.9406564584124654e-324", minSubnormal},
        {"2.4703282292062328e-324", minSubnormal},
        {"1e-400", 0.0},
        {"0e+01850000000000000000", 0.0},
        {"0.000e-99999999999999999999", 0.0},
        {"1E+2", 100.0},
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
        {"1.7976931348623159e308", std::nullopt},
        {"1e99999999999999999999", std::nullopt},
        {"123456789012345678901234567890e300", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (const bool inBoard : {false, true}) {
            SCOPED_TRACE(inBoard ? "board.json" : "a JSON value");
            try {
                // The array form makes the number end at a bracket, and the board form at a comma.
                const double read =
                    inBoard ? decodeBoard(boardWithRotation(c.text)).items.at(0).rotation
                            : *parseJSON(QByteArray("[") + c.text + "]").asArray()->operator[](0).asNumber();
                // Getting this far means the number was read, which is wrong for a case without a
                // value.
                ASSERT_TRUE(c.value) << "read as " << read;
                // Compared without tolerance, so a result one rounding step away fails. Equality
                // cannot tell -0 from 0; the sign has a test of its own below.
                EXPECT_EQ(read, *c.value);
            } catch (const DecodingError& e) {
                EXPECT_FALSE(c.value) << e.description().toStdString();
                EXPECT_EQ(e.kind(), DecodingError::Kind::dataCorrupted);
                EXPECT_EQ(e.path(), inBoard ? QStringLiteral("items[0].rotation") : QStringLiteral("[0]"));
            }
        }
        // The same number alone is the whole document.
        const auto alone = failure(c.text);
        EXPECT_EQ(alone.has_value(), !c.value.has_value());
        // Checking both sides keeps a wrongly refused number from throwing out of the test here,
        // and a wrongly read one from dereferencing an empty expectation.
        if (c.value && !alone) {
            EXPECT_EQ(*parseJSON(c.text).asNumber(), *c.value);
        }
    }
}

// Zero can be reached by an integer spelling, a fraction, an exponent or underflow, as in -1e-400,
// and the minus must survive each of them. Since -0.0 == 0.0, the value and the sign bit are
// checked separately.
TEST(StrictJSON, NegativeZeroKeepsItsSign)
{
    for (const char* text : {"-0", "-0.0", "-0e-5", "-1e-400", "-0.000000000000000000000000000000"}) {
        SCOPED_TRACE(text);
        const double alone = *parseJSON(text).asNumber();
        const double inArray = *parseJSON(QByteArray("[") + text + "]").asArray()->operator[](0).asNumber();
        EXPECT_EQ(alone, 0.0);
        EXPECT_TRUE(std::signbit(alone));
        EXPECT_TRUE(std::signbit(inArray));
    }
}

// U+FEFF at the start of a string is content, not an encoding mark, whether it is written as an
// escape or as raw UTF-8 bytes.
TEST(StrictJSON, ALeadingByteOrderMarkIsKeptInStringsAndKeys)
{
    // The raw-byte case is split into two literals because the B of Board is a hex digit and would
    // otherwise be taken into the \xBF escape.
    const struct {
        QByteArray text;
        QString expected;
    } strings[] = {
        {R"("\uFEFFBoard")", kMark + "Board"},
        {"\"\xEF\xBB\xBF"
         "Board\"",
         kMark + "Board"},
        {R"("\ufeff\ufeffx")", kMark + kMark + "x"},
        {R"("a\uFEFF")", "a" + kMark},
        {R"("\uFEFF")", kMark},
    };
    for (const auto& c : strings) {
        SCOPED_TRACE(c.text.constData());
        EXPECT_EQ(*parseJSON(c.text).asString(), c.expected);
        EXPECT_EQ(*parseJSON("[" + c.text + "]").asArray()->operator[](0).asString(), c.expected);
    }
    const JSONValue object = parseJSON(R"({"\uFEFFteam": "T", "b": {"\uFEFF": 1}})");
    // The key without the mark must not be found, which shows that the mark was not dropped from
    // the key.
    EXPECT_EQ(object.member(QStringLiteral("team")), nullptr);
    ASSERT_NE(object.member(kMark + "team"), nullptr);
    EXPECT_EQ(*object.member(kMark + "team")->asString(), QStringLiteral("T"));
    EXPECT_NE(object.member(QStringLiteral("b"))->member(kMark), nullptr);
}

// Puts the mark into the title, team, kind name, style and source of a full board, as keys as well
// as values, so both encoding and decoding have to keep it.
TEST(StrictJSON, AByteOrderMarkSurvivesABoardRoundTrip)
{
    Board board = test::goldenBoard();
    board.title = kMark + "Board";
    board.team = kMark + kMark;
    board.items.at(0).setKindName(kMark + "sticker"); // no drawn kind: kept by its name
    board.items.at(0).style = JSONObject{{kMark + "team", JSONValue(kMark + "T")}};
    board.items.at(0).source = JSONObject{{kMark, JSONArray{JSONValue(kMark)}}};
    const Board read = decodeBoard(encodeBoard(board));
    // The comparison of whole boards below covers the title too; this one shows a lost mark
    // directly.
    EXPECT_EQ(read.title, kMark + "Board");
    EXPECT_EQ(read, board);
}

// Widget data that repeats word for word is read once and shared; each copy
// must still read as itself, and a copy with a fault must still fail.
TEST(StrictJSON, RepeatedWidgetDataReadsAsItselfInEveryItem)
{
    // Items differ just in their id and source, so the repeated text is the source, the style and
    // the other members.
    const auto item = [](int id, const char* source) {
        return QByteArray(R"({"id": )") + QByteArray::number(id)
               + R"(, "miroID": "m", "kind": "k", "position": {"none": {}}, "rotation": 0, "scale": 1,
                 "style": {"a": 1}, "source": )"
               + source + "}";
    };
    const char* shared =
        R"({"createdBy": {"id": "30744", "type": "user"}, "tags": ["x"], "n": 0.95000000000000000000})";
    // The third item repeats the createdBy object but has other tags and another n, so it must not
    // be given the whole source of its neighbours.
    const QByteArray items = item(1, shared) + "," + item(2, shared) + ","
                             + item(3, R"({"createdBy": {"id": "30744", "type": "user"}, "tags": [], "n": 1})") + ","
                             + item(4, shared);
    const Board board = decodeBoard(test::boardWithItem(items.constData()));
    ASSERT_EQ(board.items.size(), 4u);
    // Parsed on its own, outside a board, so the expectation does not depend on what the items
    // share.
    const JSONValue expected = parseJSON(shared);
    EXPECT_EQ(board.items[0].source, expected);
    EXPECT_EQ(board.items[1].source, expected);
    EXPECT_EQ(board.items[3].source, expected);
    EXPECT_EQ(*board.items[2].source.member(QStringLiteral("createdBy")),
              *expected.member(QStringLiteral("createdBy")));
    EXPECT_EQ(*board.items[0].source.member(QStringLiteral("n"))->asNumber(), 0.95);

    // The second createdBy matches the first up to "user" and then goes wrong. The path must name
    // items[1], so a match on the beginning alone must not hide the fault.
    const QByteArray faulty = item(1, shared) + "," + item(2, R"({"createdBy": {"id": "30744", "type": "user":1}})");
    try {
        (void)decodeBoard(test::boardWithItem(faulty.constData()));
        ADD_FAILURE() << "decoded";
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.path(), QStringLiteral("items[1].source.createdBy"));
    }
}
