// When a previewed zoom settles: a step on its own as soon as its preview has
// been drawn, a step of a series once the series pauses, and a step whose
// preview is never drawn after the pause all the same.
#include "ui/Canvas/ZoomPreview.h"

#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zuvo {
namespace {

TEST(ZoomPreview, ALoneStepSettlesOnceItsPreviewIsDrawnAndASeriesAtItsPause)
{
    struct Case {
        const char* name;
        std::vector<std::int64_t> steps; // the clock at each step
        bool drawn;                      // a preview frame after the last
        std::optional<int> delay;
    };
    const int pause = ZoomPreview::settleMilliseconds;
    const std::vector<Case> cases{
        {"no step", {}, true, std::nullopt},
        {"a lone step, drawn", {1000}, true, 0},
        {"a lone step, not drawn", {1000}, false, pause},
        {"a step soon after another, drawn", {1000, 1030}, true, pause},
        {"a step just past a series, drawn", {1000, 1000 + ZoomPreview::seriesMilliseconds}, true, 0},
        {"a step long after another, drawn", {1000, 5000}, true, 0},
        {"the third step of a series, drawn", {1000, 1050, 1100}, true, pause},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t now = 0;
        int settles = 0;
        ZoomPreview preview([&] { ++settles; }, [&] { return now; });
        for (const std::int64_t at : c.steps) {
            now = at;
            preview.step();
        }
        if (c.drawn)
            preview.shown();
        EXPECT_EQ(preview.settleDelay(), c.delay);
        EXPECT_EQ(preview.isActive(), !c.steps.empty());
        if (c.steps.empty())
            continue;
        ASSERT_TRUE(QTest::qWaitFor([&] { return settles > 0; }, 5000));
        EXPECT_EQ(settles, 1);
    }
}

TEST(ZoomPreview, AFrameDrawnAgainOrAfterTheEndStartsNoSecondSettle)
{
    std::int64_t now = 1000;
    int settles = 0;
    ZoomPreview preview([&] { ++settles; }, [&] { return now; });
    preview.shown(); // before any step: nothing to settle
    EXPECT_EQ(preview.settleDelay(), std::nullopt);
    preview.step();
    preview.shown();
    preview.shown(); // an expose before the settle
    ASSERT_TRUE(QTest::qWaitFor([&] { return settles > 0; }, 5000));
    preview.end();
    preview.shown();
    EXPECT_EQ(preview.settleDelay(), std::nullopt);
    QTest::qWait(2 * ZoomPreview::settleMilliseconds);
    EXPECT_EQ(settles, 1);
}

} // namespace
} // namespace zuvo
