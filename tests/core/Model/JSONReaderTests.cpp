/*
 * Checks that parseJSON turns text into the right JSONValue and refuses the rest with a
 * DecodingError. Good texts are parsed and compared directly. Bad ones go through parseFailure,
 * which hands back the caught error so that a test can look at its kind, path and message. Depth
 * tests build their input around kMaxJSONDepth, on both sides of the limit.
 */
#include "core/Model/JSON/JSONReader.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zuvo;

namespace {

// The innermost array is empty, so levels counts the arrays: nested(3) is [[[]]].
QByteArray nested(int levels) { return QByteArray(levels, '[') + QByteArray(levels, ']'); }

// Text that parses gives a keyNotFound error instead of a caught one. The callers expect
// dataCorrupted, so an unexpected success fails their check.
DecodingError parseFailure(const QByteArray& text)
{
    try {
        (void)parseJSON(text);
    } catch (const DecodingError& e) {
        return e;
    }
    return DecodingError(DecodingError::Kind::keyNotFound, QStringLiteral("parsed"), {});
}

} // namespace

TEST(JSONReader, DecodesEachKind)
{
    EXPECT_EQ(parseJSON("true"), JSONValue(true));
    EXPECT_EQ(parseJSON("1"), JSONValue(1));
    EXPECT_EQ(parseJSON("1.5e3"), JSONValue(1500));
    EXPECT_EQ(parseJSON("\"true\""), JSONValue("true"));
    EXPECT_EQ(parseJSON("[]"), JSONValue(JSONArray{}));
    EXPECT_EQ(parseJSON("{}"), JSONValue(JSONObject{}));
    EXPECT_TRUE(parseJSON(" null ").isNull());
    EXPECT_EQ(parseJSON(R"({"b": [1, "x", null, {"c": false}], "a\u00e9\/": "\ud83d\ude42"})"),
              JSONValue(JSONObject{{"b", JSONArray{1, "x", JSONValue(), JSONObject{{"c", false}}}},
                                   {QStringLiteral("aé/"), QStringLiteral("🙂")}}));
}

TEST(JSONReader, NumbersReadAsDoubles)
{
    // Integers of any length that fit a double round to the nearest double.
    EXPECT_EQ(*parseJSON("123456789012345678901234567890").asNumber(), 1.2345678901234568e29);
    EXPECT_EQ(*parseJSON("-9223372036854775809").asNumber(), -9223372036854775808.0);
    // 2^53 + 1 lies halfway between two doubles and goes to the even one, 2^53.
    EXPECT_EQ(*parseJSON("9007199254740993").asNumber(), 9007199254740992.0);
    // -0.0 == 0.0 holds, so the sign has to be checked by its bit.
    EXPECT_TRUE(std::signbit(*parseJSON("-0.0").asNumber()));
    EXPECT_EQ(*parseJSON("1e-400").asNumber(), 0.0);
}

TEST(JSONReader, NumbersBeyondADoubleFailWithTheirPath)
{
    for (const char* text : {"1e400", "-1e400",
                             "1"
                             "000000000000000000000000000000000000000000000000000000000000000000"
                             "00000000000000000000000000000000000000000000000000000000000000000000"
                             "00000000000000000000000000000000000000000000000000000000000000000000"
                             "00000000000000000000000000000000000000000000000000000000000000000000"
                             "0000000000000000000000000000000000000000000000000000000000"}) {
        SCOPED_TRACE(text);
        // The bad number is the second element of the array under "a", hence the path a[1].
        const DecodingError e = parseFailure(QByteArray(R"({"a": [0, )") + text + "]}");
        EXPECT_EQ(e.kind(), DecodingError::Kind::dataCorrupted);
        EXPECT_EQ(e.path(), QStringLiteral("a[1]"));
    }
}

TEST(JSONReader, NestingIsLimitedWithoutExhaustingTheStack)
{
    EXPECT_TRUE(parseJSON(nested(kMaxJSONDepth)).isArray());
    const DecodingError e = parseFailure(nested(kMaxJSONDepth + 1));
    EXPECT_EQ(e.kind(), DecodingError::Kind::dataCorrupted);
    // The refused array sits inside kMaxJSONDepth others, and each of those adds one [0] to the
    // path.
    EXPECT_EQ(e.path().count(QStringLiteral("[0]")), kMaxJSONDepth);
    // A parser that recursed through a million levels would run out of stack before it could
    // report anything.
    EXPECT_EQ(parseFailure(nested(1'000'000)).kind(), DecodingError::Kind::dataCorrupted);
    // Two levels would give {"k":{"k":1}}: replace puts a key after each opening brace, and the 1
    // is the innermost value.
    const QByteArray objects = QByteArray(kMaxJSONDepth + 1, '{').replace("{", "{\"k\":") + "1"
                               + QByteArray(kMaxJSONDepth + 1, '}');
    EXPECT_TRUE(parseFailure(objects).path().startsWith(QStringLiteral("k.k.k")));
}

TEST(JSONReader, MalformedTextFails)
{
    const char* const cases[] = {
        "",
        "  ",
        "[1 2]",
        "[1,]",
        "{,}",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "[tru]",
        "[01]",
        "[1.]",
        "[-]",
        "[\"a\\x\"]",
        "1 2",
        "[1] x",
        "{} x",
        "[]]",
        "nul",
        "[\"\t\"]",
        "{\"a\":[}",
        "[{]",
        "[[1]",
        "\"\\ud800\"",
        "'a'",
        "[NaN]",
        "[Infinity]",
        "{\"a\":1}}",
        "[\"abc",
        "{\"a\"}",
        "{\"a\": \"x\"y}",
        "[\"x\"1]",
        "[[]1]",
        "[\"a\":1]",
        "{\"a\" : 1 : 2}",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseFailure(text).kind(), DecodingError::Kind::dataCorrupted);
    }
}

TEST(JSONReader, InvalidUTF8FailsCleanly)
{
    // In order: a lead byte without its continuation byte, an encoded surrogate, a byte that UTF-8
    // never uses, and a four-byte sequence cut short.
    for (const QByteArray& text : {QByteArray("\"\xC3\x28\""), QByteArray("[\"\xED\xA0\x80\"]"),
                                   QByteArray("{\"\xFF\": 1}"), QByteArray("\"\xF0\x9F\x99\"")}) {
        const DecodingError e = parseFailure(text);
        EXPECT_EQ(e.kind(), DecodingError::Kind::dataCorrupted);
        EXPECT_EQ(e.message(), QStringLiteral("The text is not valid UTF-8."));
    }
}

TEST(JSONReader, RepeatedKeysKeepTheLast)
{
    EXPECT_EQ(parseJSON(R"({"a": 1, "b": 2, "a": 3})"), JSONValue(JSONObject{{"a", 3}, {"b", 2}}));
}
