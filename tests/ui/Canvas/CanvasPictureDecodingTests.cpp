// The canvas's pictures on its decode pool: the first frame is drawn with
// placeholders while every decode still waits, and pictures fill in as they come.
#include "ui/Canvas/BoardCanvasView.h"

#include "ui/Canvas/CanvasFixtureBoard.h"
#include "ui/Canvas/CanvasTestSupport.h"
#include "ui/Canvas/Images/ImageDecodePool.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <unistd.h>

namespace zuvo {
namespace {

using canvastest::placedItem;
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
            if (i > 0)
                EXPECT_EQ(::link(QFile::encodeName(first).constData(),
                                 QFile::encodeName(dir.file(QStringLiteral("B.zuvo/assets/%1.jpg").arg(id))).constData()),
                          0);
            BoardItem item = placedItem(i + 1, QStringLiteral("image"), i * spacing, i * spacing / 2, side, side);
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

// Holds every thread of the decode pool until opened, or until a watchdog
// opens it: a main thread that waited for a decode would then finish late and
// find decodes done.
class DecodeGate {
public:
    DecodeGate()
    {
        for (int i = 0; i < ImageDecodePool::threadCount(); ++i)
            ImageDecodePool::pool().start([this] { gate_.acquire(); });
        watchdog_ = std::thread([this] {
            if (!opened_.tryAcquire(1, 30000)) {
                timedOut_ = true;
                open();
            }
        });
    }
    ~DecodeGate()
    {
        open();
        watchdog_.join();
        ImageDecodePool::pool().waitForDone();
    }
    void open()
    {
        if (!released_.exchange(true)) {
            gate_.release(ImageDecodePool::threadCount());
            opened_.release();
        }
    }
    bool timedOut() const { return timedOut_; }

private:
    QSemaphore gate_;
    QSemaphore opened_;
    std::atomic<bool> released_{false};
    std::atomic<bool> timedOut_{false};
    std::thread watchdog_;
};

TEST(CanvasPictureDecoding, TheFirstFrameIsDrawnWhileEveryDecodeWaits)
{
    PictureBundle bundle(24, jpegOf(noisyPhoto(640, 480)), 220, 200);
    BoardCanvasView view;
    view.resize(1600, 1000);
    {
        DecodeGate gate;
        view.load(bundle.document.get(), bundle.assets);
        // A picture drawn scaled makes the raster engine use Qt's shared pool;
        // the decodes never occupy it.
        const QImage frame = canvastest::paintView(view);
        EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
        EXPECT_FALSE(gate.timedOut());
        EXPECT_EQ(view.imageCache().decodeCount(), 0); // nothing decoded before the frame
        EXPECT_EQ(view.stats().placeholderItems, 24);
        EXPECT_EQ(view.stats().missingImages, 0); // decoding, not missing
        for (const auto& [id, layer] : view.itemLayers())
            EXPECT_EQ(layer->content.loading, ItemLayer::Loading::decoding()) << id;
        EXPECT_FALSE(frame.isNull());
    }
    // The pictures fill in as their decodes come back.
    ASSERT_TRUE(waitForDecodes(view));
    view.render();
    EXPECT_EQ(view.stats().placeholderItems, 0);
    for (const auto& [id, layer] : view.itemLayers())
        EXPECT_FALSE(layer->contents.isNull()) << id;
}

} // namespace
} // namespace zuvo
