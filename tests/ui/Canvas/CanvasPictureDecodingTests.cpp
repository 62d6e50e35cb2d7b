// The canvas's pictures on its decode pool: the first frame is drawn with
// placeholders while every decode still waits, pictures fill in as they come,
// and the decoded pictures the canvas holds (cache and layers, and the room
// for decodes on their way) stay within the budget at any zoom, also for a
// pile of large photographs all in view at once.
#include "ui/Canvas/BoardCanvasView.h"

#include "ui/Canvas/CanvasFixtureBoard.h"
#include "ui/Canvas/CanvasTestSupport.h"
#include "ui/Canvas/DecodeGate.h"
#include "ui/Canvas/Images/ImageDecodePool.h"
#include "ui/Canvas/CanvasRenderer.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <unistd.h>

namespace zuvo {
namespace {

using canvastest::canvasItem;
using canvastest::waitForDecodes;

QByteArray jpegOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// A photograph-like picture: gradients under a little noise.
QImage noisyPhoto(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525 + 1013904223;
            const int noise = int(seed >> 28);
            line[x] = qRgb((x * 255 / width + noise) & 0xFF, (y * 255 / height + noise) & 0xFF, (128 + noise) & 0xFF);
        }
    }
    return image;
}

// A bundle whose image items all show one of `count` picture files.
struct PictureBundle {
    PictureBundle(int count, const QByteArray& picture, double spacing, double side)
    {
        const QString first = dir.write(QStringLiteral("B.zuvo/assets/photo0.jpg"), picture);
        for (int i = 0; i < count; ++i) {
            const QString id = QStringLiteral("photo%1").arg(i);
            // Files of their own, sharing the bytes on disk.
            if (i > 0) {
                EXPECT_EQ(
                    ::link(QFile::encodeName(first).constData(),
                           QFile::encodeName(dir.file(QStringLiteral("B.zuvo/assets/%1.jpg").arg(id))).constData()),
                    0);
            }
            BoardItem item = canvasItem(i + 1, QStringLiteral("image"), i * spacing, i * spacing / 2, side, side);
            item.image = ImageResource{id, {}, id, {}, {}};
            board.items.push_back(item);
        }
        document = std::make_unique<BoardDocument>(board, dir.file(QStringLiteral("B.zuvo")), BoardDocument::Writer{});
        assets = AssetStore(dir.file(QStringLiteral("B.zuvo/assets")));
    }
    test::TempDir dir;
    Board board;
    std::unique_ptr<BoardDocument> document;
    AssetStore assets;
};

// Opens the row at `viewport` with one pass and one frame drawn from the
// cache, before any decode has come back.
void openDrawn(BoardCanvasView& view, const PictureBundle& row, const Viewport& viewport)
{
    view.load(row.document.get(), row.assets);
    view.setViewport(viewport);
    view.render();
    view.renderer().drawFrame(1, false);
}

// The next frame draws every place left waiting, without drawing the whole
// cache, and the cache then shows the board as direct drawing does.
void expectEveryPlaceDrawn(BoardCanvasView& view)
{
    const QImage cached = view.renderer().drawFrame(1, false);
    EXPECT_FALSE(view.renderer().lastCachePaint().whole);
    EXPECT_EQ(view.renderer().deferredRepairCount(), 0u);
    EXPECT_LE(canvastest::mismatch(cached, view.renderer().drawFrame(1, true)), 0.001);
}

TEST(CanvasPictureDecoding, TheFirstFrameIsDrawnWhileEveryDecodeWaits)
{
    PictureBundle bundle(24, jpegOf(noisyPhoto(640, 480)), 220, 200);
    BoardCanvasView view;
    view.resize(1600, 1000);
    // The cache's painting thread, once an earlier test started it, is the
    // shared pool's one lasting task.
    const int poolTasks = QThreadPool::globalInstance()->activeThreadCount();
    {
        canvastest::DecodeGate gate;
        view.load(bundle.document.get(), bundle.assets);
        // A picture drawn scaled makes the raster engine use Qt's shared pool;
        // the decodes never occupy it.
        const QImage frame = canvastest::paintView(view);
        EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), poolTasks);
        EXPECT_FALSE(gate.timedOut());
        EXPECT_EQ(view.renderer().imageCache().decodeCount(), 0); // nothing decoded before the frame
        EXPECT_EQ(view.stats().placeholderItems, 24);
        EXPECT_EQ(view.stats().missingImages, 0); // decoding, not missing
        for (const auto& [id, layer] : view.renderer().itemLayers())
            EXPECT_EQ(layer->content.loading, ItemLayer::Loading::decoding()) << id;
        EXPECT_FALSE(frame.isNull());
    }
    // The pictures fill in as their decodes come back.
    ASSERT_TRUE(waitForDecodes(view));
    view.render();
    EXPECT_EQ(view.stats().placeholderItems, 0);
    for (const auto& [id, layer] : view.renderer().itemLayers())
        EXPECT_FALSE(layer->contents.isNull()) << id;
}

// Runs the event loop until the decodes are done and the canvas has settled,
// sampling what the canvas holds after every event; the most seen.
qint64 settle(BoardCanvasView& view)
{
    qint64 most = view.renderer().heldPictureBytes();
    for (int round = 0; round < 20000; ++round) {
        QTest::qWait(1); // lets the decodes' results arrive
        most = std::max(most, view.renderer().heldPictureBytes());
        if (view.renderer().imageCache().pendingDecodes() == 0) {
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            most = std::max(most, view.renderer().heldPictureBytes());
            if (view.renderer().imageCache().pendingDecodes() == 0)
                break;
        }
    }
    return most;
}

TEST(CanvasPictureDecoding, APileOfLargePhotographsStaysWithinTheBudgetAtAnyZoom)
{
    // 300 photographs of 2000 × 2000 pixels, piled on one spot.
    PictureBundle pile(300, jpegOf(noisyPhoto(2000, 2000)), 2, 400);
    BoardCanvasView view;
    view.resize(1600, 1000);
    view.load(pile.document.get(), pile.assets);
    const qint64 budget = view.renderer().imageCache().memoryBudget();
    ASSERT_EQ(budget, BoardImageCache::defaultMemoryBudget);

    struct Step {
        const char* name;
        double zoomBy;
    };
    for (const Step step :
         {Step{"fit", 1}, Step{"zoomed in", 1.25 * 1.25}, Step{"zoomed in further", 4}, Step{"back out", 0.2}}) {
        SCOPED_TRACE(step.name);
        if (step.zoomBy != 1)
            view.zoom(step.zoomBy);
        const qint64 most = settle(view);
        view.render();
        EXPECT_LE(most, budget);
        EXPECT_LE(view.renderer().heldPictureBytes(), budget);
        EXPECT_LE(view.renderer().imageCache().peakMemoryUsed(), budget);
        // Every photograph in view is drawn, from whatever level fits.
        EXPECT_EQ(view.stats().visibleItems, 300);
        EXPECT_EQ(view.stats().placeholderItems, 0);
    }
}

TEST(CanvasPictureDecoding, PicturesInViewAreDrawnSharperWhenTheBudgetAllows)
{
    // Nine photographs side by side, zoomed in far enough to want 2048 pixels:
    // all fit the budget at that level, so all are decoded sharp.
    PictureBundle row(9, jpegOf(noisyPhoto(1600, 1600)), 420, 400);
    BoardCanvasView view;
    view.resize(1600, 1000);
    view.load(row.document.get(), row.assets);
    settle(view);
    view.render();
    const QImage soft = view.renderer().imageCache().entry(QStringLiteral("photo0"))->image;
    view.setViewport(Viewport{{0, 0}, 4});
    view.render();
    settle(view);
    view.render();
    const QImage sharp = view.renderer().imageCache().entry(QStringLiteral("photo0"))->image;
    EXPECT_GT(sharp.width(), soft.width());
    EXPECT_EQ(sharp.size(), QSize(1600, 1600));

    // With a budget of four soft pictures' room, the same view draws them from
    // smaller levels, all of them still shown.
    view.renderer().imageCache().setMemoryBudget(4 * sharp.sizeInBytes());
    const qint64 most = settle(view);
    view.render();
    settle(view);
    EXPECT_LE(most, view.renderer().imageCache().memoryBudget());
    EXPECT_LE(view.renderer().heldPictureBytes(), view.renderer().imageCache().memoryBudget());
    EXPECT_EQ(view.stats().placeholderItems, 0);
}

TEST(CanvasPictureDecoding, PicturesStayingInViewThroughAPanAreKept)
{
    // Photographs along a diagonal, a few in view at a time, and a budget that
    // holds little more than those: a pan along it brings new ones in, which
    // make room by letting go of those that left, never of those that stay.
    PictureBundle row(14, jpegOf(noisyPhoto(800, 800)), 420, 400);
    BoardCanvasView view;
    view.resize(1000, 700);
    view.load(row.document.get(), row.assets);
    Viewport viewport{{-100, -100}, 1};
    view.setViewport(viewport);
    view.render();
    settle(view);
    view.render();
    BoardImageCache& cache = view.renderer().imageCache();
    const qint64 picture = cache.entry(QStringLiteral("photo0"))->image.sizeInBytes();
    cache.setMemoryBudget(cache.memoryUsed() + picture / 2);
    for (int step = 0; step < 40; ++step) {
        std::set<std::int64_t> shown;
        for (const auto& [id, layer] : view.renderer().itemLayers())
            shown.insert(id);
        viewport.origin = viewport.origin + Point{84, 42};
        view.setViewport(viewport);
        view.render();
        // The pass is over once the event loop turns: what it showed is planned.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        for (const auto& [id, layer] : view.renderer().itemLayers()) {
            if (!shown.contains(id))
                continue;
            const std::optional<BoardImageCache::Entry> entry = cache.entry(QStringLiteral("photo%1").arg(id - 1));
            ASSERT_TRUE(entry && entry->isReady()) << "photo " << id - 1 << " at step " << step;
        }
        settle(view);
        view.render();
        ASSERT_EQ(view.stats().placeholderItems, 0) << "step " << step;
    }
    EXPECT_LT(cache.entryCount(), 14u); // those far behind were let go
}

// Pictures that come back from their decodes are handed to the layers that
// show them, and their places in the board cache are drawn again, without a
// render pass: the statistics follow, and the cache still shows what direct
// drawing shows.
TEST(CanvasPictureDecoding, ArrivingPicturesUpdateTheirOwnLayersWithoutARenderPass)
{
    PictureBundle bundle(6, jpegOf(noisyPhoto(640, 480)), 260, 200);
    BoardCanvasView view;
    view.resize(1600, 1000);
    view.load(bundle.document.get(), bundle.assets);
    canvastest::paintView(view);
    ASSERT_EQ(view.stats().placeholderItems, 6);
    const std::uint64_t passes = view.renderer().renderPassCount();

    ASSERT_TRUE(waitForDecodes(view));
    EXPECT_EQ(view.renderer().renderPassCount(), passes);
    EXPECT_EQ(view.stats().placeholderItems, 0);
    for (const auto& [id, layer] : view.renderer().itemLayers()) {
        EXPECT_FALSE(layer->contents.isNull()) << id;
        EXPECT_FALSE(layer->content.loading) << id;
    }
    const QImage cached = view.renderer().drawFrame(1, false);
    EXPECT_FALSE(view.renderer().lastCachePaint().whole);
    EXPECT_LE(canvastest::mismatch(cached, view.renderer().drawFrame(1, true)), 0.001);
}

// A pan while pictures arrive stays a pan: a layer parked by the pan away is
// taken back by the pan home, as when nothing arrived between them.
TEST(CanvasPictureDecoding, APanDuringAnArrivalStaysAPan)
{
    PictureBundle row(6, jpegOf(noisyPhoto(640, 480)), 260, 200);
    BoardCanvasView view;
    view.resize(1000, 700);
    view.load(row.document.get(), row.assets);
    const Viewport home{{-100, -100}, 1};
    view.setViewport(home);
    view.render();
    const std::set<std::int64_t> first = canvastest::layerIDs(view);
    ASSERT_TRUE(first.contains(1));
    const ItemLayer* leaving = view.renderer().itemLayers().at(1).get();

    view.setViewport(Viewport{{600, 300}, 1}); // the first picture leaves the view
    view.render();
    ASSERT_FALSE(canvastest::layerIDs(view).contains(1));
    const std::uint64_t passes = view.renderer().renderPassCount();
    ASSERT_TRUE(waitForDecodes(view));
    EXPECT_EQ(view.renderer().renderPassCount(), passes);

    view.setViewport(home);
    view.render();
    EXPECT_EQ(view.renderer().itemLayers().at(1).get(), leaving);
    EXPECT_FALSE(view.renderer().itemLayers().at(1)->contents.isNull());
    EXPECT_EQ(view.stats().placeholderItems, 0);
}

// A pan's frames keep half the cores: its pass leaves decodes no more than
// the moving room, a pass that does not move the view (the first, an edit)
// leaves them every core, and a moment after the pan every core is theirs again.
TEST(CanvasPictureDecoding, APanLeavesDecodesHalfTheCoresForAMoment)
{
    QThreadPool& decodes = ImageDecodePool::pool();
    const auto still = [&] { return decodes.maxThreadCount() == ImageDecodePool::threadCount(); };
    ASSERT_TRUE(QTest::qWaitFor(still, 10'000)); // an earlier test's pan is over
    PictureBundle row(6, jpegOf(noisyPhoto(64, 48)), 260, 200);
    BoardCanvasView view;
    view.resize(1000, 700);
    view.load(row.document.get(), row.assets);
    view.setViewport(Viewport{{-100, -100}, 1});
    view.render();
    EXPECT_TRUE(still());

    view.setViewport(Viewport{{-60, -100}, 1});
    view.render();
    EXPECT_EQ(decodes.maxThreadCount(), ImageDecodePool::movingThreadCount());
    EXPECT_TRUE(QTest::qWaitFor(still, 10'000));
    EXPECT_TRUE(waitForDecodes(view));
}

// While the view pans, what arriving pictures change in the board cache is
// drawn a little each frame, oldest first, beside the strips the pan uncovers:
// with no time for it, one place a frame. Once the pan has stopped, the next
// frame draws the rest, and the cache shows the board again.
TEST(CanvasPictureDecoding, APanDrawsArrivingPicturesAFewAtATimeAndTheRestOnceItStops)
{
    PictureBundle row(6, jpegOf(noisyPhoto(640, 480)), 260, 200);
    BoardCanvasView view;
    view.resize(1600, 1000);
    view.renderer().panRepairMicroseconds = 0;
    Viewport viewport{{-100, -100}, 1};
    openDrawn(view, row, viewport);
    ASSERT_TRUE(waitForDecodes(view));
    const std::size_t waiting = view.renderer().deferredRepairCount();
    ASSERT_GE(waiting, 6u);

    for (std::size_t frame = 1; frame <= 3; ++frame) {
        viewport.origin = viewport.origin + Point{7, 3};
        view.setViewport(viewport);
        view.render();
        const QImage cached = view.renderer().drawFrame(1, false);
        SCOPED_TRACE(frame);
        EXPECT_FALSE(view.renderer().lastCachePaint().whole);
        EXPECT_EQ(view.renderer().lastCachePaint().deferred, 1u);
        EXPECT_EQ(view.renderer().deferredRepairCount(), waiting - frame);
        EXPECT_GT(canvastest::mismatch(cached, view.renderer().drawFrame(1, true)), 0.001);
    }

    QTest::qWait(CanvasRenderer::panQuietMilliseconds + 50);
    expectEveryPlaceDrawn(view);
}

// Outside a pan, many arriving pictures are drawn over a few frames (with no
// time for them, one place a frame) and the last few at once.
TEST(CanvasPictureDecoding, ManyArrivingPicturesAreDrawnOverAFewFrames)
{
    PictureBundle row(24, jpegOf(noisyPhoto(160, 120)), 60, 50);
    BoardCanvasView view;
    view.resize(1600, 1000);
    view.renderer().idleRepairMicroseconds = 0;
    openDrawn(view, row, Viewport{{-100, -100}, 1});
    ASSERT_TRUE(waitForDecodes(view));
    std::size_t waiting = view.renderer().deferredRepairCount();
    ASSERT_GT(waiting, CanvasRenderer::fewDeferredPlaces);

    for (; waiting > CanvasRenderer::fewDeferredPlaces; --waiting) {
        view.renderer().drawFrame(1, false);
        EXPECT_EQ(view.renderer().lastCachePaint().deferred, 1u);
        ASSERT_EQ(view.renderer().deferredRepairCount(), waiting - 1);
    }
    expectEveryPlaceDrawn(view);
}

// Pictures that arrive on a shown view just before a pan still fade in, once,
// and end whole in the cache.
TEST(CanvasPictureDecoding, PicturesFadingInThroughAPanFadeOnceAndEndWhole)
{
    PictureBundle row(3, jpegOf(noisyPhoto(320, 240)), 420, 400);
    BoardCanvasView view;
    view.resize(1000, 700);
    view.show();
    view.renderer().panRepairMicroseconds = 0;
    Viewport viewport{{-100, -100}, 1};
    openDrawn(view, row, viewport);
    QCoreApplication::processEvents();
    ImageDecodePool::pool().waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(view.renderer().arrivalFadeCount(), 3u);

    // A pan step every few milliseconds until the fades are over (a second at most).
    for (int step = 0; step < 200 && view.renderer().arrivalFadeCount() > 0; ++step) {
        viewport.origin = viewport.origin + Point{1, 1};
        view.setViewport(viewport);
        view.render();
        view.renderer().drawFrame(1, false);
        QTest::qWait(5);
    }
    ASSERT_EQ(view.renderer().arrivalFadeCount(), 0u);
    QTest::qWait(CanvasRenderer::panQuietMilliseconds + 50);
    EXPECT_LE(canvastest::mismatch(view.renderer().drawFrame(1, false), view.renderer().drawFrame(1, true)), 0.001);
    EXPECT_EQ(view.renderer().deferredRepairCount(), 0u);
    for (const auto& [id, layer] : view.renderer().itemLayers()) {
        EXPECT_EQ(layer->opacity, 1) << id;
        EXPECT_EQ(layer->imageArrivedFades, 1) << id;
    }
}

// On a shown view, a picture that arrives after its layer showed it loading
// fades in, once: later passes, a pan away and back and a zoom start no other
// fade. A picture in the cache before its layer is first drawn shows at once.
TEST(CanvasPictureDecoding, APictureArrivingOnAShownViewFadesInOnce)
{
    PictureBundle row(3, jpegOf(noisyPhoto(320, 240)), 420, 400);
    BoardCanvasView view;
    view.resize(1000, 700);
    view.show();
    view.load(row.document.get(), row.assets);
    const Viewport home{{-100, -100}, 1};
    view.setViewport(home);
    view.render();
    ASSERT_EQ(view.stats().placeholderItems, 3);

    // The decodes start once the pass is over, come back, and their layers
    // are updated, before a frame of the fade.
    QCoreApplication::processEvents();
    ImageDecodePool::pool().waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(view.stats().placeholderItems, 0);
    EXPECT_EQ(view.renderer().arrivalFadeCount(), 3u);
    for (const auto& [id, layer] : view.renderer().itemLayers()) {
        EXPECT_LT(layer->opacity, 1) << id;
        EXPECT_EQ(layer->imageArrivedFades, 1) << id;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.renderer().arrivalFadeCount() == 0; }, 5000));
    // Layers made afresh for pictures already in the cache start no fade.
    const auto allWhole = [&] {
        for (const auto& [id, layer] : view.renderer().itemLayers())
            if (layer->opacity != 1 || layer->imageArrivedFades > 1)
                return false;
        return view.renderer().itemLayers().size() == 3;
    };
    EXPECT_TRUE(allWhole());
    EXPECT_LE(canvastest::mismatch(view.renderer().drawFrame(1, false), view.renderer().drawFrame(1, true)), 0.001);

    view.render();
    view.setViewport(Viewport{{3000, 3000}, 1});
    view.render();
    view.setViewport(home);
    view.render();
    view.zoom(1.25);
    view.render();
    ASSERT_TRUE(waitForDecodes(view));
    EXPECT_EQ(view.renderer().arrivalFadeCount(), 0u);
    EXPECT_TRUE(allWhole());

    BoardCanvasView atOnce;
    atOnce.resize(1000, 700);
    atOnce.show();
    atOnce.renderer().imageCache().decodesImmediately = true;
    atOnce.load(row.document.get(), row.assets);
    atOnce.setViewport(home);
    atOnce.render();
    QCoreApplication::processEvents();
    EXPECT_EQ(atOnce.stats().placeholderItems, 0);
    EXPECT_EQ(atOnce.renderer().arrivalFadeCount(), 0u);
    for (const auto& [id, layer] : atOnce.renderer().itemLayers()) {
        EXPECT_EQ(layer->opacity, 1) << id;
        EXPECT_EQ(layer->imageArrivedFades, 0) << id;
    }
}

// The board cache's pixels count against the picture budget: the pictures
// get what the cache leaves of it, and are all still drawn, smaller.
TEST(CanvasPictureDecoding, TheBoardCacheCountsAgainstThePictureBudget)
{
    PictureBundle pile(40, jpegOf(noisyPhoto(800, 800)), 2, 400);
    BoardCanvasView view;
    view.resize(1600, 1000);
    view.load(pile.document.get(), pile.assets);
    BoardImageCache& cache = view.renderer().imageCache();
    cache.setMemoryBudget(24LL * 1024 * 1024);
    view.zoom(2);
    canvastest::paintView(view);
    const qint64 board = view.renderer().cacheBytes();
    ASSERT_GT(board, 0);
    EXPECT_EQ(cache.backingBytes(), board);
    for (int round = 0; round < 4; ++round) {
        settle(view);
        view.render();
    }
    EXPECT_LE(view.renderer().heldPictureBytes() + board, cache.memoryBudget());
    EXPECT_EQ(cache.pictureBudget(), cache.memoryBudget() - board);
    EXPECT_EQ(view.stats().placeholderItems, 0);
}

} // namespace
} // namespace zuvo
