/*
 * Checks the text that encodeJSON produces and that parseJSON reads it back to an equal value.
 * Exact output is compared through text, which includes the line feed that ends a document. Values
 * that cannot be written must throw an EncodingError, whose path encodingFailurePath returns.
 */
#include "core/Model/JSON/JSONReader.h"
#include "core/Model/JSON/JSONWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace zuvo;

namespace {

std::string text(const JSONValue& v) { return encodeJSON(v).toStdString(); }

// An empty result is a real answer, the path of the root value, so a successful encoding is
// reported as "encoded" instead.
std::string encodingFailurePath(const JSONValue& v)
{
    try {
        (void)encodeJSON(v);
    } catch (const EncodingError& e) {
        return e.path().toStdString();
    }
    return "encoded";
}

} // namespace

TEST(JSONWriter, NumbersUseTheShortestForm)
{
    EXPECT_EQ(text(90.0), "90\n");
    EXPECT_EQ(text(42), "42\n");
    EXPECT_EQ(text(0.1), "0.1\n");
    EXPECT_EQ(text(-2.5), "-2.5\n");
    EXPECT_EQ(text(1.0 / 3), "0.3333333333333333\n");
    EXPECT_EQ(text(1e21), "1e+21\n");
    // The literal is already rounded to 2^53 by the compiler, so the writer never sees the final
    // 3.
    EXPECT_EQ(text(9007199254740993.0), "9007199254740992\n");
}

TEST(JSONWriter, EveryFiniteDoubleReadsBackExactly)
{
    // The fixed seed gives the same samples on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    std::vector<double> samples = {std::numeric_limits<double>::min(),
                                   std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::denorm_min(),
                                   -0.0,
                                   5e-324,
                                   1e300,
                                   123.456};
    for (int i = 0; i < 5000; ++i) {
        // Random bits reach exponents of every size, where random decimal values would cluster.
        // Infinities and NaNs also turn up and are left out, since they have no JSON form.
        const std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d))
            samples.push_back(d);
        // Adds values of ordinary size: a whole number up to 99999 scaled by a power of two from
        // 2^-30 to 2^29.
        samples.push_back(std::ldexp(static_cast<double>(random() % 100000), static_cast<int>(random() % 60) - 30));
    }
    for (double d : samples) {
        const JSONValue back = parseJSON(encodeJSON(d));
        ASSERT_TRUE(back.isNumber());
        ASSERT_EQ(*back.asNumber(), d) << text(d);
    }
}

TEST(JSONWriter, StringsEscapeQuotesBackslashesControlsAndSlashes)
{
    EXPECT_EQ(text(QStringLiteral("a/b \"q\" \\ \n\r\t\b\f \x01\x1f \x7f")),
              "\"a\\/b \\\"q\\\" \\\\ \\n\\r\\t\\b\\f \\u0001\\u001f \x7f\"\n");
    EXPECT_EQ(text(QStringLiteral("Ünï – 🙂")), "\"Ünï – 🙂\"\n");
    // A lone surrogate has no UTF-8 form; it is written as U+FFFD.
    const QString lone = QString(QChar(0xD800)) + QLatin1Char('x');
    EXPECT_EQ(text(lone), "\"\xEF\xBF\xBDx\"\n");
    const QString all = QStringLiteral("/\\\"\x01 ok é 🙂 </script>");
    EXPECT_EQ(parseJSON(encodeJSON(all)), JSONValue(all));
}

TEST(JSONWriter, PrettyFormWithSortedKeys)
{
    // Capitals sort before small letters, so "A" precedes "a". Empty containers stay on one line.
    const JSONValue v = JSONObject{{"b", JSONArray{1, JSONObject{}, JSONArray{}}}, {"a", JSONValue()}, {"A", true}};
    EXPECT_EQ(text(v), "{\n"
                       "  \"A\" : true,\n"
                       "  \"a\" : null,\n"
                       "  \"b\" : [\n"
                       "    1,\n"
                       "    {},\n"
                       "    []\n"
                       "  ]\n"
                       "}\n");
}

TEST(JSONWriter, NonFiniteNumbersFailNamingThePath)
{
    EXPECT_EQ(encodingFailurePath(std::nan("")), "");
    EXPECT_EQ(encodingFailurePath(JSONObject{{"a", JSONArray{1, JSONObject{{"b", INFINITY}}}}}), "a[1].b");
}

TEST(JSONWriter, NestingBeyondTheReaderLimitFails)
{
    // Starts as one array and gains kMaxJSONDepth - 1 more, which makes it exactly as deep as the
    // reader accepts. One further array must then be refused.
    JSONValue deep = JSONArray{};
    for (int i = 1; i < kMaxJSONDepth; ++i)
        deep = JSONArray{deep};
    EXPECT_TRUE(parseJSON(encodeJSON(deep)) == deep);
    EXPECT_THROW((void)encodeJSON(JSONArray{deep}), EncodingError);
}
