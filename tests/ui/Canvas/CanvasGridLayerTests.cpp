#include "ui/Canvas/Layers/CanvasGridLayer.h"
#include "ui/Canvas/Layers/CanvasGridLevel.h"
#include "ui/Canvas/Scene/CanvasColors.h"
#include "ui/Canvas/Layers/LayerPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace zuvo {
namespace {

struct LevelCase {
    double zoom;
    CanvasGridLevel fine;
    CanvasGridLevel coarse;
};

TEST(CanvasGridLevelTests, LevelsFollowTheZoom)
{
    const LevelCase cases[] = {
        {1, {20, 0.125}, {80, 1}},      {0.5, {80, 0.75}, {320, 1}}, {0.25, {80, 0.125}, {320, 1}},
        {0.02, {1280, 0.3}, {5120, 1}}, {10, {5, 1}, {20, 1}},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.zoom);
        const std::vector<CanvasGridLevel> levels = CanvasGridLevel::levels(c.zoom);
        ASSERT_EQ(levels.size(), 2u);
        EXPECT_DOUBLE_EQ(levels[0].spacing, c.fine.spacing);
        EXPECT_NEAR(levels[0].opacity, c.fine.opacity, 1e-12);
        EXPECT_DOUBLE_EQ(levels[1].spacing, c.coarse.spacing);
        EXPECT_NEAR(levels[1].opacity, c.coarse.opacity, 1e-12);
    }
}

TEST(CanvasGridLevelTests, NoLevelsForAZoomThatIsNotPositive)
{
    for (double zoom : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_TRUE(CanvasGridLevel::levels(zoom).empty()) << zoom;
}

TEST(CanvasGridLevelTests, FineLinesStayBetweenSixteenAndSixtyFourPointsAndHandOverSmoothly)
{
    // Across the zoom range the fine level is 16 to 64 points apart on screen.
    for (double zoom = 0.02; zoom <= 10; zoom *= 1.07) {
        const auto levels = CanvasGridLevel::levels(zoom);
        ASSERT_EQ(levels.size(), 2u);
        EXPECT_GT(zoom * levels[0].spacing, 16 - 1e-9) << zoom;
        EXPECT_LE(zoom * levels[0].spacing, 64 + 1e-9) << zoom;
        EXPECT_DOUBLE_EQ(levels[1].opacity, 1) << zoom;
    }
    // Just past the switch the old fine level becomes the coarse one and the new
    // fine level is nearly invisible.
    const auto before = CanvasGridLevel::levels(0.2 * 0.999);
    const auto after = CanvasGridLevel::levels(0.2 * 1.001);
    EXPECT_DOUBLE_EQ(after[1].spacing, before[0].spacing);
    EXPECT_DOUBLE_EQ(after[0].spacing, before[0].spacing / 4);
    EXPECT_LT(after[0].opacity, 0.01);
}

TEST(CanvasGridLayerTests, LinePositions)
{
    EXPECT_EQ(CanvasGridLayer::linePositions(-50, 50, 20), (std::vector<double>{-40, -20, 0, 20, 40}));
    EXPECT_TRUE(CanvasGridLayer::linePositions(10, 15, 20).empty());
    EXPECT_EQ(CanvasGridLayer::linePositions(20, 20, 20), (std::vector<double>{20}));
    EXPECT_TRUE(CanvasGridLayer::linePositions(50, -50, 20).empty());
    EXPECT_TRUE(CanvasGridLayer::linePositions(0, 100, 0).empty());
    // Indices beyond 64 bits have no representable lines.
    EXPECT_TRUE(CanvasGridLayer::linePositions(1e300, 1e300 + 1e290, 20).empty());
}

// The x of vertical segments and the y of horizontal ones of a level's path.
struct Lines {
    std::vector<double> xs;
    std::vector<double> ys;
};

Lines linesOf(const QPainterPath& path, double width, double height)
{
    Lines lines;
    for (int i = 0; i + 1 < path.elementCount(); i += 2) {
        const auto from = path.elementAt(i);
        const auto to = path.elementAt(i + 1);
        if (from.x == to.x && from.y == 0 && to.y == height)
            lines.xs.push_back(from.x);
        else if (from.y == to.y && from.x == 0 && to.x == width)
            lines.ys.push_back(from.y);
        else
            ADD_FAILURE() << "not a grid segment at element " << i;
    }
    return lines;
}

std::vector<double> steps(double first, double last, double step)
{
    std::vector<double> values;
    for (double v = first; v <= last; v += step)
        values.push_back(v);
    return values;
}

TEST(CanvasGridLayerTests, UpdateDrawsTheVisibleLinesOfBothLevels)
{
    CanvasGridLayer grid;
    EXPECT_EQ(grid.zValue, -100'000'000);
    ASSERT_EQ(grid.children().size(), 2u);
    EXPECT_EQ(grid.children()[0], grid.levels[0]);

    grid.update(Point{0, 0}, 1, 800, 600);
    EXPECT_EQ(grid.frame(), QRectF(0, 0, 800, 600));
    EXPECT_EQ(grid.levels[0]->frame(), QRectF(0, 0, 800, 600));
    // Fine lines at x = 0, 20, ..., 800 and at world y = 0, 20, ..., 600, which
    // a y-down view shows at y itself.
    const Lines fine = linesOf(grid.levels[0]->path, 800, 600);
    EXPECT_EQ(fine.xs, steps(0, 800, 20));
    EXPECT_EQ(fine.ys, steps(0, 600, 20));
    EXPECT_DOUBLE_EQ(grid.levels[0]->opacity, 0.125);
    const Lines coarse = linesOf(grid.levels[1]->path, 800, 600);
    EXPECT_EQ(coarse.xs, steps(0, 800, 80));
    EXPECT_DOUBLE_EQ(grid.levels[1]->opacity, 1);
    EXPECT_EQ(grid.levels[0]->lineWidth, 1);
    EXPECT_FALSE(grid.levels[0]->fillColor);
}

TEST(CanvasGridLayerTests, UpdateMapsWorldLinesThroughTheViewport)
{
    CanvasGridLayer grid;
    // Origin (30, -10) at zoom 2 in a 400 x 300 view shows world x 30 ... 230 and
    // y -10 ... 140; the levels are 20 and 80 apart.
    grid.update(Point{30, -10}, 2, 400, 300);
    const Lines fine = linesOf(grid.levels[0]->path, 400, 300);
    EXPECT_EQ(fine.xs, steps((40 - 30) * 2, (220 - 30) * 2, 40));
    EXPECT_EQ(fine.ys, steps((0 + 10) * 2, (140 + 10) * 2, 40));
    const Lines coarse = linesOf(grid.levels[1]->path, 400, 300);
    EXPECT_EQ(coarse.xs, (std::vector<double>{(80 - 30) * 2, (160 - 30) * 2}));
    EXPECT_EQ(coarse.ys, (std::vector<double>{(0 + 10) * 2, (80 + 10) * 2}));
}

TEST(CanvasGridLayerTests, AZoomWithoutLevelsLeavesTheLevelLayersAsTheyWere)
{
    CanvasGridLayer grid;
    grid.update(Point{0, 0}, 1, 800, 600);
    const QPainterPath before = grid.levels[0]->path;
    grid.update(Point{0, 0}, 0, 400, 300);
    EXPECT_EQ(grid.frame(), QRectF(0, 0, 400, 300));
    EXPECT_EQ(grid.levels[0]->path, before);
    EXPECT_DOUBLE_EQ(grid.levels[0]->opacity, 0.125);
}

// The runs of pixels of row `y` that differ from the canvas background, as
// (first pixel, width) pairs.
std::vector<std::pair<int, int>> lineRuns(const QImage& image, int y)
{
    const QRgb ground = CanvasColors::background().rgb();
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == ground)
            continue;
        if (!runs.empty() && runs.back().first + runs.back().second == x)
            ++runs.back().second;
        else
            runs.push_back({x, 1});
    }
    return runs;
}

TEST(CanvasGridLayerTests, LinesAreOnePointThickAtEveryScreenScale)
{
    // A 100 x 100 point view at zoom 1: lines 20 points apart, the coarse
    // ones at 0 and 80. At 2x each line covers twice the pixels, so it looks
    // the same on the screen.
    const struct {
        double ratio;
        std::vector<std::pair<int, int>> runs;
    } cases[] = {
        {1, {{0, 1}, {20, 1}, {40, 1}, {60, 1}, {80, 1}}},
        {2, {{0, 2}, {40, 2}, {80, 2}, {120, 2}, {160, 2}}},
        {3, {{0, 3}, {60, 3}, {120, 3}, {180, 3}, {240, 3}}},
    };
    for (const auto& c : cases) {
        CanvasGridLayer grid;
        grid.update(Point{0, 0}, 1, 100, 100);
        QImage image(int(100 * c.ratio), int(100 * c.ratio), QImage::Format_RGB32);
        image.setDevicePixelRatio(c.ratio);
        image.fill(CanvasColors::background());
        {
            QPainter painter(&image);
            paintLayerTree(painter, grid);
        }
        SCOPED_TRACE(c.ratio);
        // A row between horizontal lines, then the same across a column.
        EXPECT_EQ(lineRuns(image, int(10 * c.ratio)), c.runs);
        EXPECT_EQ(lineRuns(image.transformed(QTransform().rotate(90)).mirrored(true, false), int(10 * c.ratio)),
                  c.runs);
        // The coarse line is darker than the fine one.
        EXPECT_LT(qGray(image.pixel(int(80 * c.ratio), int(10 * c.ratio))),
                  qGray(image.pixel(int(20 * c.ratio), int(10 * c.ratio))));
    }
}

} // namespace
} // namespace zuvo
