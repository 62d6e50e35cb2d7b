/*
 * Checks the geometry and colours of the download bar, a translucent track centred in its
 * container with a fill as wide as the progress. One test passes sizes and progress values to
 * update() and compares frames; the other checks the colours, then paints the layer tree and
 * samples pixels.
 */
#include "ui/Canvas/Layers/DownloadProgressLayer.h"

#include "core/Model/Style/PaletteColors.h"
#include "ui/Canvas/Layers/LayerPainter.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace zuvo {
namespace {

struct BarCase {
    double width;
    double height;
    double progress;
    QRectF frame; // of the track in the container
    double fillWidth;
};

TEST(DownloadProgressLayerTests, BarIsSizedCentredAndFilled)
{
    // The track takes 60% of the container's width up to the cap: 200 gives 120, so it starts at
    // (200 − 120) / 2 = 40, and half progress fills 60. NaN has its own case because it compares
    // false with both ends of the range.
    const BarCase cases[] = {
        {200, 100, 0.5, QRectF(40, 47, 120, 6), 60},
        {300, 100, 1, QRectF(70, 47, 160, 6), 160},   // width capped at 160
        {60, 40, 0.25, QRectF(12, 18.5, 36, 3), 9},   // narrow: 3 high
        {200, 100, -0.5, QRectF(40, 47, 120, 6), 0},  // below 0: empty
        {200, 100, 1.5, QRectF(40, 47, 120, 6), 120}, // above 1: full
        {200, 100, std::nan(""), QRectF(40, 47, 120, 6), 0},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.progress);
        DownloadProgressLayer bar;
        bar.update(c.progress, c.width, c.height);
        EXPECT_EQ(bar.position, QPointF(c.width / 2, c.height / 2));
        EXPECT_EQ(bar.frame(), c.frame);
        EXPECT_DOUBLE_EQ(bar.cornerRadius, c.frame.height() / 2);
        EXPECT_EQ(bar.fill->frame(), QRectF(0, 0, c.fillWidth, c.frame.height()));
    }
}

TEST(DownloadProgressLayerTests, TrackIsTranslucentAndFillUsesTheAccent)
{
    DownloadProgressLayer bar;
    ASSERT_EQ(bar.children().size(), 1u);
    EXPECT_EQ(bar.children()[0], bar.fill);
    EXPECT_TRUE(bar.clipToBounds);
    ASSERT_TRUE(bar.backgroundColor);
    EXPECT_EQ(bar.backgroundColor->rgb() & 0xFFFFFF, 0u);
    EXPECT_NEAR(bar.backgroundColor->alphaF(), 0.12, 0.005);

    // Painted: the left half of the track shows the accent, the right half the
    // track over white.
    bar.update(0.5, 200, 100);
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintLayerTree(painter, bar);
    }
    const RGBA accent = paletteColor(PaletteColor::accent);
    // The track spans x 40 to 160 and y 47 to 53, and the fill ends at x 100, so 70 and 130 lie
    // well inside each half. Black at 0.12 over white leaves 0.88.
    const QColor left = image.pixelColor(70, 50);
    EXPECT_NEAR(left.redF(), accent.red, 0.01);
    EXPECT_NEAR(left.blueF(), accent.blue, 0.01);
    const QColor right = image.pixelColor(130, 50);
    EXPECT_NEAR(right.redF(), 0.88, 0.01);
    EXPECT_EQ(image.pixelColor(100, 30), QColor(Qt::white));
}

} // namespace
} // namespace zuvo
