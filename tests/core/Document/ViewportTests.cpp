/*
 * Checks the mapping between world and view coordinates and the fit that chooses a viewport for a
 * rectangle. Fitting takes the smaller of the two zooms that fit the padded view, clamps it to
 * 0.02 to 10, then places the origin so that the centres coincide. Input without a usable size or
 * centre gives the default viewport.
 */
#include "core/Document/Layout/Viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zuvo {
namespace {

const Viewport defaultViewport{};

TEST(Viewport, DefaultsToOriginAndZoomOne)
{
    EXPECT_EQ(defaultViewport.origin, (Point{0, 0}));
    EXPECT_EQ(defaultViewport.zoom, 1);
}

TEST(ViewportFit, CentresTheRectangleInsideThePadding)
{
    // Padding counts on both sides: (800 - 96) / 1000 = 0.704 and (600 - 96) / 500 = 1.008, so the
    // width decides. The origin's x is 500 - 400 / 0.704.
    const Viewport v = Viewport::fit(Rect(0, 0, 1000, 500), {800, 600}, 48);
    EXPECT_DOUBLE_EQ(v.zoom, 0.704);
    EXPECT_NEAR(v.origin.x, -68.181818181818, 1e-9);
    EXPECT_NEAR(v.origin.y, -176.136363636363, 1e-9);
    // The rectangle's centre lands on the view's centre.
    const Point centre = v.viewPoint({500, 250});
    EXPECT_NEAR(centre.x, 400, 1e-9);
    EXPECT_NEAR(centre.y, 300, 1e-9);
}

TEST(ViewportFit, ZoomStaysWithinItsRange)
{
    struct Case {
        Rect rect;
        Size view;
        double padding;
        double zoom;
    };
    // The first case would need zoom 504 and is held at 10. With padding 400 no room is left, so 1
    // point is assumed: 1/40 = 0.025 is within the range and stays.
    const Case cases[] = {
        {Rect(0, 0, 1, 1), {800, 600}, 48, 10},       {Rect(0, 0, 1e6, 10), {800, 600}, 48, 0.02},
        {Rect(0, 0, 60, 60), {800, 600}, 400, 0.02}, // padding leaves 1 point: 1/60 < 0.02
        {Rect(0, 0, 40, 40), {800, 600}, 400, 0.025}, {Rect(0, 0, 1e300, 1e300), {800, 600}, 48, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.size.width);
        EXPECT_DOUBLE_EQ(Viewport::fit(c.rect, c.view, c.padding).zoom, c.zoom);
    }
}

TEST(ViewportFit, EmptyOrUnusableInputGivesTheDefault)
{
    const double inf = std::numeric_limits<double>::infinity();
    const Rect board(0, 0, 100, 100);
    for (const auto& [rect, view] : std::initializer_list<std::pair<Rect, Size>>{
             {Rect::null(), {800, 600}},
             {board, {0, 600}},
             {board, {800, 0}},
             {Rect(5, 5, 0, 0), {800, 600}},
             {Rect(5, 5, 100, 0), {800, 600}},
             {Rect(0, 0, inf, 100), {800, 600}},
             {Rect(0, 0, std::nan(""), 100), {800, 600}},
             {Rect(1.7e308, 0, 1.7e308, 100), {800, 600}}, // no finite centre
             {board, {inf, 600}},
         })
        EXPECT_EQ(Viewport::fit(rect, view, 48), defaultViewport);
}

TEST(ViewportFit, NegativeSizedRectangleIsStandardised)
{
    // Both describe the area from (0, 0) to (1000, 500).
    EXPECT_EQ(Viewport::fit(Rect(1000, 500, -1000, -500), {800, 600}, 48),
              Viewport::fit(Rect(0, 0, 1000, 500), {800, 600}, 48));
}

TEST(Viewport, ClampsZoom)
{
    EXPECT_EQ(Viewport::clampedZoom(0.001), 0.02);
    EXPECT_EQ(Viewport::clampedZoom(0.02), 0.02);
    EXPECT_EQ(Viewport::clampedZoom(3), 3);
    EXPECT_EQ(Viewport::clampedZoom(10), 10);
    EXPECT_EQ(Viewport::clampedZoom(1e9), 10);
    EXPECT_EQ(Viewport::clampedZoom(-std::numeric_limits<double>::infinity()), 0.02);
    // NaN has no nearer end of the range, so it gives the default zoom.
    EXPECT_EQ(Viewport::clampedZoom(std::nan("")), 1);
}

TEST(Viewport, MapsBetweenWorldAndViewBothGrowingDownwards)
{
    const Viewport v{{100, -50}, 2};
    // View = (world - origin) * zoom: (110 - 100) * 2 = 20 and (-40 + 50) * 2 = 20.
    EXPECT_EQ(v.viewPoint({110, -40}), (Point{20, 20}));
    EXPECT_EQ(v.worldPoint({20, 20}), (Point{110, -40}));
}

TEST(Viewport, EqualityIsExact)
{
    EXPECT_EQ((Viewport{{1, 2}, 0.5}), (Viewport{{1, 2}, 0.5}));
    EXPECT_NE((Viewport{{1, 2}, 0.5}), (Viewport{{1, 2.0000001}, 0.5}));
    EXPECT_NE((Viewport{{1, 2}, 0.5}), (Viewport{{1, 2}, 0.50001}));
}

} // namespace
} // namespace zuvo
