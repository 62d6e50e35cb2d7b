// When a previewed zoom settles: a step on its own (or one whose settle is
// cheap) as soon as its preview has been drawn, a step of a series once the
// series pauses, and a step whose preview is never drawn after the pause all
// the same.
#include "ui/Canvas/Render/ZoomPreview.h"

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
        bool cheap = false; // the last step's settle repaints little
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
        {"a cheap step of a series, drawn", {1000, 1030}, true, 0, true},
        {"a cheap step of a series, not drawn", {1000, 1030}, false, pause, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t now = 0;
        int settles = 0;
        ZoomPreview preview([&] { ++settles; }, [&] { return now; });
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            now = c.steps[i];
            preview.step(c.cheap && i + 1 == c.steps.size());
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

// A lone step's settle may hold the event loop for longer than a series'
// gap: the steps that waited for it continue the series, later ones do not;
// until the next step, the series is told to be open for exactly those.
TEST(ZoomPreview, TheTimeASettleTakesDoesNotEndTheSeries)
{
    struct Case {
        const char* name;
        int settleTakes;               // the pass, in milliseconds
        std::optional<int> frameAfter; // its frame, after the pass
        int nextAfter;                 // the next step, after the frame (or the pass)
        bool continues;
    };
    const int series = ZoomPreview::seriesMilliseconds;
    const std::vector<Case> cases{
        {"a step that waited for a long settle", 3 * series, 20, 1, true},
        {"a step that waited for a view that draws no frame", 3 * series, std::nullopt, 1, true},
        {"a step long after a long settle", 3 * series, 20, series, false},
        {"a step after a quick settle, past the gap", 5, 5, series, false},
        {"a step soon after a quick settle", 5, 5, series / 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t now = 1000;
        int settles = 0;
        ZoomPreview* shown = nullptr;
        ZoomPreview preview(
            [&] {
                ++settles;
                now += c.settleTakes;
                shown->end(); // the settle's pass
            },
            [&] { return now; });
        shown = &preview;
        preview.step();
        preview.shown();
        ASSERT_TRUE(QTest::qWaitFor([&] { return settles > 0; }, 5000));
        if (c.frameAfter) {
            now += *c.frameAfter;
            preview.settledShown();
        }
        now += c.nextAfter;
        if (c.frameAfter)
            preview.settledShown(); // a later frame (an expose) counts for nothing
        EXPECT_EQ(preview.seriesLeft() > 0, c.continues);
        preview.step();
        EXPECT_EQ(preview.continuesSeries(), c.continues);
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
