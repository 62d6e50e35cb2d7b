// A repaint of the board cache split into bands: the bands cover the
// repaint's rows once, top to bottom, and a repaint too short or too small
// to share stays whole.
#include "ui/Canvas/Render/CanvasCacheBands.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

TEST(CanvasCacheBands, BandsCoverTheRowsOnceInOrder)
{
    struct Case {
        QRect bounds;
        qint64 pixels; // to paint in them
        int count;
        std::size_t expected;
    };
    constexpr int rows = CanvasCacheBands::leastRows;
    constexpr qint64 plenty = 1 << 30;
    const Case cases[] = {
        {QRect(0, 0, 1600, 1000), 1600 * 1000, 7, 7},
        {QRect(10, 37, 300, 1001), plenty, 8, 8},
        {QRect(0, 0, 1600, 2 * rows - 1), plenty, 8, 1},                        // too short to split
        {QRect(0, 5, 1600, 3 * rows), plenty, 8, 3},                            // as many as are tall enough
        {QRect(0, 0, 1600, 1000), 3 * CanvasCacheBands::leastPixels + 1, 8, 3}, // as many as have enough to paint
        {QRect(0, 0, 20, 1000), 20 * 1000, 8, 1},                               // a pan's strip
        {QRect(0, 0, 1600, 1000), plenty, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bounds.height());
        const std::vector<QRect> bands = CanvasCacheBands::split(c.bounds, c.pixels, c.count);
        ASSERT_EQ(bands.size(), c.expected);
        int next = c.bounds.top();
        for (const QRect& band : bands) {
            EXPECT_EQ(band.left(), c.bounds.left());
            EXPECT_EQ(band.width(), c.bounds.width());
            EXPECT_EQ(band.top(), next);
            EXPECT_GE(band.height(), c.expected > 1 ? CanvasCacheBands::leastRows : 1);
            next = band.bottom() + 1;
        }
        EXPECT_EQ(next, c.bounds.bottom() + 1);
    }
}

} // namespace
} // namespace zuvo
