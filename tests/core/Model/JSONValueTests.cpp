/*
 * Pins down equality, hashing, member lookup and copying of JSONValue and JSONObject. Values of
 * different kinds are unequal, and equal values must hash alike.
 */
#include "core/Model/JSONValue.h"

#include <gtest/gtest.h>

#include <cmath>

using zuvo::JSONArray;
using zuvo::JSONObject;
using zuvo::JSONValue;

TEST(JSONValue, CasesNeverEqualAcrossKinds)
{
    EXPECT_NE(JSONValue(1.0), JSONValue(true));
    EXPECT_NE(JSONValue(0.0), JSONValue());
    EXPECT_NE(JSONValue("1"), JSONValue(1.0));
    EXPECT_EQ(JSONValue(0.0), JSONValue(-0.0));
    // The two zeros differ in their bits, so a hash of the raw bits would break the rule that
    // equal values hash alike.
    EXPECT_EQ(JSONValue(0.0).hash(), JSONValue(-0.0).hash());
    const JSONValue nan(std::nan(""));
    EXPECT_NE(nan, nan);
}

TEST(JSONValue, MemberLookup)
{
    const JSONValue object(JSONObject{{"x", JSONValue()}, {"y", 2}});
    // A member holding null is found, while an absent one gives a null pointer; callers can tell
    // the two apart.
    ASSERT_NE(object.member("x"), nullptr);
    EXPECT_TRUE(object.member("x")->isNull());
    EXPECT_EQ(object.member("z"), nullptr);
    EXPECT_EQ(JSONValue(JSONArray{1, 2}).member("x"), nullptr);
    EXPECT_EQ(JSONValue("x").member("x"), nullptr);
    EXPECT_EQ(JSONValue().member("x"), nullptr);
}

TEST(JSONValue, ObjectsIgnoreMemberOrderAndCopiesShareUntilWritten)
{
    JSONObject a{{"b", 1}, {"a", 1.0}};
    const JSONObject b{{"a", 1}, {"b", 1}};
    EXPECT_EQ(a, b);
    EXPECT_EQ(JSONValue(a).hash(), JSONValue(b).hash());
    JSONObject copy = a;
    copy.set("c", "new");
    EXPECT_FALSE(a.contains("c"));
    EXPECT_TRUE(copy.contains("c"));
    // "b" was given first, yet iteration starts at "a", the smaller key.
    EXPECT_EQ(a.begin()->first, QStringLiteral("a"));
}
