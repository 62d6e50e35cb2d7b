// The outcome of a call that can fail: a value or the failure's text, never both.
#include "core/Model/Result.h"

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

Result<int> half(int n)
{
    if (n % 2 != 0)
        return Failure{QStringLiteral("%1 is odd").arg(n)};
    return n / 2;
}

Result<> check(bool fine)
{
    if (!fine)
        return Failure{QStringLiteral("not fine")};
    return {};
}

} // namespace

TEST(ResultTest, CarriesTheValueOrTheFailuresText)
{
    const Result<int> even = half(8);
    ASSERT_TRUE(even.ok());
    EXPECT_EQ(even.value(), 4);
    EXPECT_TRUE(even.error().isEmpty());

    const Result<int> odd = half(7);
    EXPECT_FALSE(odd);
    EXPECT_EQ(odd.error(), QStringLiteral("7 is odd"));
}

TEST(ResultTest, WithoutAValueOnlySuccessOrTheFailure)
{
    EXPECT_TRUE(check(true));
    EXPECT_TRUE(check(true).error().isEmpty());
    EXPECT_FALSE(check(false));
    EXPECT_EQ(check(false).error(), QStringLiteral("not fine"));
    // A failure with an empty text is still a failure.
    EXPECT_FALSE(Result<>(Failure{}).ok());
}
