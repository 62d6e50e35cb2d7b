/*
 * Checks that a list of text runs can be copied by sharing one stored list while still reading and
 * comparing like a plain vector of runs. The first test follows a copy back to the storage it
 * shares and reads it by index, as a vector and as joined text. The second compares lists by
 * content, whether or not they share storage.
 */
#include "ui/Canvas/Text/SharedTextRuns.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

TextRun run(const QString& text, bool bold = false)
{
    TextRun result;
    result.text = text;
    result.bold = bold;
    return result;
}

TEST(SharedTextRuns, CopiesShareOneListAndReadAsTheRuns)
{
    const SharedTextRuns runs{run(QStringLiteral("Plan ")), run(QStringLiteral("now"), true)};
    const SharedTextRuns copy = runs; // NOLINT(performance-unnecessary-copy-initialization): the copy is the point
    EXPECT_TRUE(copy.sharesStorageWith(runs));
    EXPECT_EQ(&copy.get(), &runs.get());
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[1].text, QStringLiteral("now"));
    EXPECT_TRUE(copy.back().bold);
    // Needs the implicit conversion to a vector, which lets shared runs go where a plain list is
    // expected.
    const std::vector<TextRun>& plain = copy;
    EXPECT_EQ(plain, runs.get());
    EXPECT_EQ(copy.text(), QStringLiteral("Plan now"));
    EXPECT_EQ(SharedTextRuns{run(QStringLiteral("one"))}.text(), QStringLiteral("one"));
    EXPECT_TRUE(SharedTextRuns().text().isEmpty());

    EXPECT_TRUE(SharedTextRuns().empty());
    EXPECT_TRUE(SharedTextRuns(std::vector<TextRun>{}).empty());
    // These are two separate objects, so begin and end have to match across empty lists, not just
    // within one.
    EXPECT_EQ(SharedTextRuns().begin(), SharedTextRuns().end());
}

TEST(SharedTextRuns, EqualExactlyWhenTheRunsAre)
{
    const SharedTextRuns plan{run(QStringLiteral("Plan"))};
    struct Case {
        const char* name;
        SharedTextRuns a;
        SharedTextRuns b;
        bool equal;
    };
    // The second pair has equal runs in separate lists, so comparing storage alone would fail it.
    const Case cases[] = {
        {"the same list", plan, plan, true},
        {"lists built apart with equal runs", plan, SharedTextRuns{run(QStringLiteral("Plan"))}, true},
        {"different text", plan, SharedTextRuns{run(QStringLiteral("Plans"))}, false},
        {"different style", plan, SharedTextRuns{run(QStringLiteral("Plan"), true)}, false},
        {"one run more", plan, SharedTextRuns{run(QStringLiteral("Plan")), run(QStringLiteral("!"))}, false},
        {"runs and none", plan, SharedTextRuns{}, false},
        {"none and an empty list", SharedTextRuns{}, SharedTextRuns(std::vector<TextRun>{}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        // Swapping the sides also puts the longer list first in "one run more".
        EXPECT_EQ(c.b == c.a, c.equal) << c.name;
    }
}

} // namespace
} // namespace zuvo
