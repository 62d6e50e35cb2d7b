// The board cache's pan: after each move of its start, every pixel that stays
// in view shows what the pixel it came from showed, also when the run has
// to be copied back to the middle of its buffer. The pixels are compared with
// a reference image shifted by hand; the strips a pan uncovers are filled
// afresh in both, as the renderer draws them.
#include "ui/Canvas/Render/CanvasBoardCache.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zuvo {
namespace {

constexpr int width = 64;
constexpr int height = 48;

// A cache and a reference image of the same view, every pixel different.
class PannedCache {
public:
    PannedCache()
    {
        cache_.reset({width, height});
        reference_ = QImage(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                paint(x, y);
    }

    // Pans both; false when the cache declined the pan.
    bool pan(QPoint shift)
    {
        const qsizetype moved = cache_.start - (qsizetype(shift.y()) * width + shift.x());
        if (!cache_.pan(shift))
            return false;
        copiedBack += cache_.start != moved;
        // View pixel (x, y) shows what (x - dx, y - dy) showed.
        const QImage before = reference_.copy();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const QPoint from(x - shift.x(), y - shift.y());
                if (before.rect().contains(from))
                    reference_.setPixel(x, y, before.pixel(from));
                else
                    paint(x, y); // uncovered: drawn afresh
            }
        return true;
    }

    // The first view pixel where the cache differs from the reference.
    std::optional<QPoint> firstDifference() const
    {
        const QImage shown = cache_.view();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (shown.pixel(x, y) != reference_.pixel(x, y))
                    return QPoint(x, y);
        return std::nullopt;
    }

    const CanvasBoardCache& cache() const { return cache_; }
    int copiedBack = 0; // pans that copied the run back to the middle

private:
    void paint(int x, int y)
    {
        const QRgb value = 0xff000000u | next_++;
        cache_.view().setPixel(x, y, value);
        reference_.setPixel(x, y, value);
    }

    CanvasBoardCache cache_;
    QImage reference_;
    quint32 next_ = 1;
};

TEST(CanvasBoardCache, APanShowsEachPixelThatStaysWhereItsSourceWas)
{
    struct Case {
        const char* name;
        std::vector<QPoint> pans;
        bool copiesBack; // the run is copied back to the middle at least once
        int times = 1;
    };
    const std::vector<Case> cases{
        {"a pixel right", {{1, 0}}, false},
        {"a pixel left", {{-1, 0}}, false},
        {"a row down", {{0, 1}}, false},
        {"a row up", {{0, -1}}, false},
        {"diagonally", {{5, -3}, {-2, 7}}, false},
        {"to the start of the buffer", {{0, height / 2}}, false},
        {"to the end of the buffer", {{0, -height / 2}}, false},
        {"a row past the start of the buffer", {{0, height / 2}, {0, 1}}, true},
        {"a row past the end of the buffer", {{0, -height / 2}, {0, -1}}, true},
        {"a pixel past the start of the buffer", {{0, height / 2}, {1, 0}}, true},
        {"a pixel past the end of the buffer", {{0, -height / 2}, {-1, 0}}, true},
        {"down in steps", {{0, 10}}, true, 12},
        {"up in steps", {{0, -10}}, true, 12},
        {"diagonally in steps", {{7, 3}}, true, 20},
        {"past one end, then the other", {{3, 20}, {3, 20}, {-2, -20}, {-2, -20}, {-2, -20}, {-2, -20}}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PannedCache panned;
        for (int round = 0; round < c.times; ++round)
            for (const QPoint& shift : c.pans) {
                ASSERT_TRUE(panned.pan(shift)) << shift.x() << "," << shift.y();
                const std::optional<QPoint> differs = panned.firstDifference();
                ASSERT_FALSE(differs) << "after " << shift.x() << "," << shift.y() << " in round " << round
                                      << ": view pixel " << differs->x() << "," << differs->y();
            }
        EXPECT_EQ(panned.copiedBack > 0, c.copiesBack);
    }
}

TEST(CanvasBoardCache, APanFartherThanTheBufferHoldsIsDeclined)
{
    for (const QPoint shift : {QPoint(0, height), QPoint(0, -height), QPoint(width * height, 0)}) {
        PannedCache panned;
        const qsizetype start = panned.cache().start;
        EXPECT_FALSE(panned.pan(shift)) << shift.x() << "," << shift.y();
        EXPECT_EQ(panned.cache().start, start); // left for the caller to draw whole
    }
}

} // namespace
} // namespace zuvo
