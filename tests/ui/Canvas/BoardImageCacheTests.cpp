#include "ui/Canvas/Images/BoardImageCache.h"

#include "ui/Canvas/Images/ImageDecodePool.h"

#include "support/TempDir.h"
#include "ui/Canvas/ExifJPEG.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zuvo {
namespace {

using State = BoardImageCache::Entry::State;

// A picture whose left half is red and right half blue, so that its orientation
// can be read back.
QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(50);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

using canvastest::jpegWithOrientation;

quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk;
    quint32 length = qToBigEndian(quint32(data.size()));
    chunk.append(reinterpret_cast<const char*>(&length), 4);
    const QByteArray body = QByteArray(type, 4) + data;
    chunk += body;
    quint32 crc = qToBigEndian(crc32(body));
    chunk.append(reinterpret_cast<const char*>(&crc), 4);
    return chunk;
}

// A PNG of width × height 8-bit pixels (grey when `grey`, else RGBA) whose
// compressed data is `data` (zlib stream).
QByteArray png(quint32 width, quint32 height, bool grey, const QByteArray& data)
{
    QByteArray header;
    const quint32 w = qToBigEndian(width);
    const quint32 h = qToBigEndian(height);
    header.append(reinterpret_cast<const char*>(&w), 4);
    header.append(reinterpret_cast<const char*>(&h), 4);
    header += char(8);
    header += char(grey ? 0 : 6);
    header += QByteArray(3, '\0'); // default compression, filter and interlace
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", data)
           + pngChunk("IEND", {});
}

// A PNG whose header declares width × height RGBA pixels but that holds none.
QByteArray pngDeclaring(quint32 width, quint32 height)
{
    return png(width, height, false, QByteArray("\x78\x9C\x03\x00\x00\x00\x00\x01", 8));
}

// A complete, valid grey PNG one pixel high: cheap to decode however wide.
QByteArray pngRow(quint32 width)
{
    // qCompress gives a zlib stream behind a four-byte length.
    return png(width, 1, true, qCompress(QByteArray(int(width) + 1, '\0')).mid(4));
}

const char* svgSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="60">
<rect width="120" height="60" fill="#00ff00"/></svg>)";

bool waitForDecodes(const BoardImageCache& cache)
{
    return QTest::qWaitFor([&] { return cache.pendingDecodes() == 0; }, 20000);
}

// Ends the current render pass, as a return to the event loop does.
void endPass() { QCoreApplication::processEvents(); }

class BoardImageCacheTests : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) { return dir.write("assets/" + name, bytes); }
    QString writePNG(const QString& name, int width = 100, int height = 100)
    {
        return write(name, encoded(halves(width, height), "png"));
    }
    test::TempDir dir;
};

TEST_F(BoardImageCacheTests, TwoLookupsDuringADecodeStartOneDecode)
{
    const QString file = writePNG("a.png");
    BoardImageCache cache;
    int loads = 0;
    cache.onLoad = [&] { ++loads; };

    EXPECT_EQ(cache.image("a", file).state, State::loading);
    EXPECT_EQ(cache.image("a", file).state, State::loading);
    ASSERT_TRUE(waitForDecodes(cache));
    EXPECT_EQ(cache.decodeCount(), 1);
    EXPECT_EQ(loads, 1);

    const auto stored = cache.entry("a");
    ASSERT_TRUE(stored && stored->isReady());
    EXPECT_EQ(stored->image.size(), QSize(100, 100));
    // A later lookup gives the same picture without decoding again.
    const BoardImageCache::Entry again = cache.image("a", file);
    ASSERT_TRUE(again.isReady());
    EXPECT_EQ(again.image.cacheKey(), stored->image.cacheKey());
    EXPECT_EQ(cache.decodeCount(), 1);
    EXPECT_EQ(cache.pendingDecodes(), 0);
}

TEST_F(BoardImageCacheTests, ABackgroundDecodeOfAnUnreadableFileStoresUnreadable)
{
    const QString file = write("bad.png", "not a picture");
    BoardImageCache cache;
    int loads = 0;
    cache.onLoad = [&] { ++loads; };
    cache.image("bad", file);
    ASSERT_TRUE(waitForDecodes(cache));
    EXPECT_EQ(cache.entry("bad")->state, State::unreadable);
    EXPECT_EQ(loads, 1);
}

TEST_F(BoardImageCacheTests, AFinishedDecodeForAnOlderGenerationStoresNothing)
{
    const QString file = writePNG("a.png");
    BoardImageCache cache;
    int loads = 0;
    cache.onLoad = [&] { ++loads; };
    cache.image("a", file);
    cache.trim(); // the plan at the end of the pass starts the decode
    // The decode finishes; its outcome waits in the event queue.
    ImageDecodePool::pool().waitForDone();
    cache.reset();
    EXPECT_EQ(cache.generation(), 1);
    ASSERT_TRUE(waitForDecodes(cache));
    EXPECT_EQ(cache.entryCount(), 0u);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(cache.memoryUsed(), 0);

    // The new document decodes the key afresh.
    cache.image("a", file);
    ASSERT_TRUE(waitForDecodes(cache));
    EXPECT_TRUE(cache.entry("a")->isReady());
    EXPECT_EQ(loads, 1);
}

TEST_F(BoardImageCacheTests, AQueuedDecodeForAnOlderGenerationIsSkipped)
{
    const QString file = writePNG("a.png");
    QThreadPool* pool = &ImageDecodePool::pool();
    pool->waitForDone();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    QSemaphore gate;
    pool->start([&gate] { gate.acquire(); }); // holds the only thread

    BoardImageCache cache;
    int loads = 0;
    cache.onLoad = [&] { ++loads; };
    cache.image("a", file);
    cache.trim(); // the decode is queued behind the gate
    cache.reset();
    gate.release();
    const bool done = waitForDecodes(cache);
    pool->waitForDone();
    pool->setMaxThreadCount(threads);

    ASSERT_TRUE(done);
    EXPECT_EQ(cache.decodeCount(), 0);
    EXPECT_EQ(cache.entryCount(), 0u);
    EXPECT_EQ(loads, 0);
}

TEST_F(BoardImageCacheTests, ResultsForADestroyedCacheAreDropped)
{
    const QString file = writePNG("a.png");
    int loads = 0;
    {
        BoardImageCache cache;
        cache.onLoad = [&] { ++loads; };
        cache.image("a", file);
        cache.trim();
        ImageDecodePool::pool().waitForDone();
    }
    QCoreApplication::processEvents(); // delivers the outcome to nobody
    EXPECT_EQ(loads, 0);
}

struct OrientationCase {
    quint16 orientation;
    QSize size;
    QPoint redPixel; // a pixel of the red half once upright
};

TEST_F(BoardImageCacheTests, LargeJPEGIsCappedAndTurnedUpright)
{
    const OrientationCase cases[] = {
        {1, QSize(2048, 1536), QPoint(100, 768)},
        {3, QSize(2048, 1536), QPoint(1948, 768)}, // upside down: red on the right
        {6, QSize(1536, 2048), QPoint(768, 100)},  // a quarter clockwise: red on top
    };
    for (const OrientationCase& c : cases) {
        SCOPED_TRACE(c.orientation);
        const QString file = write(QString("photo%1.jpg").arg(c.orientation),
                                   jpegWithOrientation(halves(4000, 3000), c.orientation));
        BoardImageCache cache;
        cache.decodesImmediately = true;
        const BoardImageCache::Entry entry = cache.image("photo", file);
        ASSERT_TRUE(entry.isReady());
        EXPECT_EQ(entry.image.size(), c.size);
        const QColor red = entry.image.pixelColor(c.redPixel);
        EXPECT_GT(red.red(), 200);
        EXPECT_LT(red.blue(), 60);
    }
}

TEST_F(BoardImageCacheTests, DecodesTheUsualFormats)
{
    struct FormatCase {
        QString name;
        QByteArray bytes;
        QSize size;
    };
    const FormatCase cases[] = {
        {"a.png", encoded(halves(300, 200), "png"), QSize(300, 200)},
        {"b.webp", encoded(halves(300, 200), "webp"), QSize(300, 200)},
        {"c.svg", QByteArray(svgSquare), QSize(120, 60)},
        {"d.jpg", encoded(halves(300, 200), "png"), QSize(300, 200)}, // wrong extension
        {"e.gif", encoded(halves(5000, 100), "png"), QSize(2048, 41)},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const std::optional<QImage> image = BoardImageCache::decode(write(c.name, c.bytes));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), c.size);
    }
}

TEST_F(BoardImageCacheTests, CorruptHugeAndStrayFilesAreUnreadable)
{
    const QString outside = dir.write("elsewhere/picture.png", encoded(halves(50, 50), "png"));
    QDir().mkpath(dir.file("assets/folder.png"));
    QFile::link(outside, dir.file("assets/link.png"));
    ::mkfifo(dir.file("assets/pipe.png").toLocal8Bit().constData(), 0600);

    const QByteArray png = encoded(halves(50, 50), "png");
    struct BadCase {
        QString name;
        QString file;
    };
    const BadCase cases[] = {
        {"garbage", write("garbage.png", QByteArray(3000, 'x'))},
        {"empty", write("empty.jpg", {})},
        {"text", write("notes.txt", "just words")},
        {"truncated", write("truncated.png", png.left(40))},
        {"declares more than it holds", write("hollow.png", pngDeclaring(10000, 10000))},
        {"absurd size", write("absurd.png", pngDeclaring(100000, 100000))},
        {"too many pixels", write("many.png", pngDeclaring(60000, 60000))},
        {"absurdly wide yet valid", write("wide.png", pngRow(70000))},
        {"missing", dir.file("assets/missing.png")},
        {"folder", dir.file("assets/folder.png")},
        {"link out of the folder", dir.file("assets/link.png")},
        {"pipe", dir.file("assets/pipe.png")},
    };
    BoardImageCache cache;
    cache.decodesImmediately = true;
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(cache.image(c.name, c.file).state, State::unreadable);
    }
    // The canvas goes on: a good file next to them still decodes, among them a
    // wide one within the limits.
    EXPECT_TRUE(cache.image("good", writePNG("good.png")).isReady());
    const BoardImageCache::Entry row = cache.image("row", write("row.png", pngRow(60000)));
    ASSERT_TRUE(row.isReady());
    EXPECT_EQ(row.image.size(), QSize(2048, 1));
    // Full-size decodes are bounded too.
    EXPECT_EQ(QImageReader::allocationLimit(), BoardImageCache::decodeAllocationLimitMB);
}

TEST_F(BoardImageCacheTests, OnlyFilesInTheAssetsFolderAreDecoded)
{
    const QString outside = dir.write("elsewhere/picture.png", encoded(halves(50, 50), "png"));
    const QString inside = writePNG("inside.png");
    BoardImageCache cache;
    cache.decodesImmediately = true;
    cache.setAssetsFolder(dir.file("assets"));
    EXPECT_EQ(cache.image("outside", outside).state, State::unreadable);
    EXPECT_TRUE(cache.image("inside", inside).isReady());
    EXPECT_EQ(cache.image("dots", dir.file("assets/../elsewhere/picture.png")).state, State::unreadable);
}

TEST_F(BoardImageCacheTests, DropUnreadableRetriesOnlyUnreadableEntries)
{
    const QString good = writePNG("good.png");
    const QString bad = write("bad.png", "broken");
    BoardImageCache cache;
    cache.decodesImmediately = true;
    cache.image("good", good);
    cache.image("bad", bad);
    ASSERT_EQ(cache.decodeCount(), 2);

    cache.dropUnreadable();
    EXPECT_FALSE(cache.entry("bad"));
    EXPECT_TRUE(cache.entry("good")->isReady());
    // The new file under the same key is read; the good picture is not decoded again.
    writePNG("bad.png");
    EXPECT_TRUE(cache.image("bad", bad).isReady());
    EXPECT_TRUE(cache.image("good", good).isReady());
    EXPECT_EQ(cache.decodeCount(), 3);
}

TEST_F(BoardImageCacheTests, LeastRecentlyUsedPicturesLeaveWhenOverBudget)
{
    const QString a = writePNG("a.png");
    const QString b = writePNG("b.png");
    const QString c = writePNG("c.png");
    BoardImageCache cache;
    cache.decodesImmediately = true;
    const qint64 one = 100 * 100 * 4;
    cache.setMemoryBudget(one * 5 / 2); // room for two

    cache.image("a", a);
    endPass();
    cache.image("b", b);
    endPass();
    cache.image("a", a); // a is now more recent than b
    cache.image("c", c);
    EXPECT_TRUE(cache.entry("a"));
    EXPECT_FALSE(cache.entry("b"));
    EXPECT_TRUE(cache.entry("c"));
    EXPECT_EQ(cache.memoryUsed(), 2 * one);

    // An evicted picture is decoded again when asked for.
    endPass();
    EXPECT_TRUE(cache.image("b", b).isReady());
    EXPECT_EQ(cache.decodeCount(), 4);
    EXPECT_LE(cache.memoryUsed(), cache.memoryBudget());
}

// A pass that repeats the latest one (an update of the layers whose pictures
// changed) keeps every picture the latest pass drew: one more stored in it
// evicts none of them, and the plan at its end makes them all fit.
TEST_F(BoardImageCacheTests, ARepeatedPassKeepsThePicturesOfTheLatestPass)
{
    const QString a = writePNG("a.png");
    const QString b = writePNG("b.png");
    const QString c = writePNG("c.png");
    BoardImageCache cache;
    cache.decodesImmediately = true;
    const qint64 one = 100 * 100 * 4;
    cache.setMemoryBudget(one * 5 / 2); // room for two

    cache.image("a", a);
    cache.image("b", b);
    endPass();
    cache.repeatPass();
    cache.image("c", c);
    EXPECT_TRUE(cache.entry("a"));
    EXPECT_TRUE(cache.entry("b"));
    EXPECT_TRUE(cache.entry("c"));
    endPass();
    EXPECT_TRUE(cache.entry("a") && cache.entry("a")->isReady());
    EXPECT_TRUE(cache.entry("b") && cache.entry("b")->isReady());
    EXPECT_LE(cache.memoryUsed(), cache.memoryBudget());
}

// The keys whose pictures came back from the background are kept for the
// canvas, each once, and handed over once; a cache nobody listens to keeps none.
TEST_F(BoardImageCacheTests, PicturesThatCameBackAreListedOnce)
{
    const QString a = writePNG("a.png");
    const QString b = writePNG("b.png");
    BoardImageCache cache;
    cache.onLoad = [] {};
    cache.image("b", b);
    cache.image("a", a);
    endPass();
    ASSERT_TRUE(waitForDecodes(cache));
    EXPECT_EQ(cache.takeChangedKeys(), (std::vector<QString>{"a", "b"}));
    EXPECT_TRUE(cache.takeChangedKeys().empty());

    BoardImageCache unheard;
    unheard.image("a", a);
    endPass();
    ASSERT_TRUE(waitForDecodes(unheard));
    EXPECT_TRUE(unheard.entry("a") && unheard.entry("a")->isReady());
    EXPECT_TRUE(unheard.takeChangedKeys().empty());
}

// Decodes run on every core while the views are still, and leave half the
// cores to the threads that draw while one moves: a pan while a thousand
// pictures arrive needs the main thread, the canvas workers and the painting
// threads at once. More decodes than cores, started together, run no more
// than that many at a time, each on a thread lowered below the process's
// priority; a moment after the last move the pool has every core again.
TEST_F(BoardImageCacheTests, DecodesRunOnHalfTheCoresWhileAViewMoves)
{
    const int cores = QThread::idealThreadCount();
    errno = 0;
    const int ownNice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    ASSERT_EQ(errno, 0);
    // The most decodes that ran at once, and how many ran lowered.
    const auto runTogether = [&](int room) {
        std::atomic<int> running = 0;
        std::atomic<int> most = 0;
        std::atomic<int> lowered = 0;
        QSemaphore gate;
        const int jobs = 2 * cores + 1;
        for (int i = 0; i < jobs; ++i)
            ImageDecodePool::start([&] {
                const int now = ++running;
                for (int seen = most.load(); seen < now && !most.compare_exchange_weak(seen, now);) {}
                if (::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid))) > ownNice)
                    ++lowered;
                gate.acquire();
                --running;
            });
        QElapsedTimer waited;
        waited.start();
        while (running.load() < room && waited.elapsed() < 10'000)
            QThread::msleep(1);
        QThread::msleep(50); // room for any thread beyond it to start as well
        const int seen = most.load();
        gate.release(jobs);
        ImageDecodePool::pool().waitForDone();
        EXPECT_EQ(lowered.load(), jobs);
        return seen;
    };
    const int half = std::max(1, (cores + 1) / 2);
    EXPECT_EQ(ImageDecodePool::movingThreadCount(), half);
    EXPECT_EQ(runTogether(cores), cores);

    ImageDecodePool::viewMoved();
    EXPECT_EQ(runTogether(half), half);

    ImageDecodePool::viewMoved();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ImageDecodePool::pool().maxThreadCount() == cores; }, 10'000));
    EXPECT_EQ(runTogether(cores), cores);
}

// Large decodes run a few at a time, however many cores there are: those
// started work in no more than the decoding room (one more when it is all
// that runs), and the others start as they finish.
TEST_F(BoardImageCacheTests, LargeDecodesShareTheDecodingRoom)
{
    constexpr int count = 12;
    const QString file = writePNG("large.png", 1500, 1500);
    BoardImageCache cache;
    cache.onLoad = [] {};
    QSemaphore gate;
    const int threads = ImageDecodePool::threadCount();
    for (int i = 0; i < threads; ++i)
        ImageDecodePool::pool().start([&gate] { gate.acquire(); });
    for (int i = 0; i < count; ++i)
        cache.image(QStringLiteral("p%1").arg(i), file);
    endPass(); // the plan starts what the room allows
    const qint64 working = BoardImageCache::workingBytes(QSize(), BoardImageCache::maxPixelSize);
    const qint64 started = cache.reservedBytes() / BoardImageCache::bytesAt(QSize(), BoardImageCache::maxPixelSize);
    gate.release(threads);
    EXPECT_GE(started, 1);
    EXPECT_LE(started * working, std::max(BoardImageCache::decodingRoom, working));
    EXPECT_LT(started, count);

    ASSERT_TRUE(waitForDecodes(cache));
    for (int i = 0; i < count; ++i) {
        const auto entry = cache.entry(QStringLiteral("p%1").arg(i));
        EXPECT_TRUE(entry && entry->isReady()) << i;
    }
}

TEST_F(BoardImageCacheTests, PicturesOfTheLatestPassAreShrunkToFitTheBudgetWhenItEnds)
{
    const QString files[] = {writePNG("a.png"), writePNG("b.png"), writePNG("c.png"), writePNG("d.png")};
    BoardImageCache cache;
    cache.decodesImmediately = true;
    const qint64 one = 100 * 100 * 4;
    cache.setMemoryBudget(one); // room for one

    // During one pass showing three pictures all three stay whole: evicting one
    // would only make the next pass decode it again.
    cache.image("a", files[0]);
    cache.image("b", files[1]);
    cache.image("c", files[2]);
    EXPECT_EQ(cache.memoryUsed(), 3 * one);
    EXPECT_EQ(cache.entryCount(), 3u);

    // When the pass ends they are halved until they fit, and all stay ready.
    endPass();
    EXPECT_LE(cache.memoryUsed(), cache.memoryBudget());
    for (const char* key : {"a", "b", "c"}) {
        ASSERT_TRUE(cache.entry(key)) << key;
        EXPECT_TRUE(cache.entry(key)->isReady()) << key;
        EXPECT_EQ(cache.entry(key)->image.size(), QSize(50, 50)) << key;
    }

    // The next pass shows only c and d: a and b leave; halved c is not decoded
    // again while it is shown no larger.
    cache.image("c", files[2]);
    cache.image("d", files[3]);
    EXPECT_FALSE(cache.entry("a"));
    EXPECT_FALSE(cache.entry("b"));
    EXPECT_EQ(cache.decodeCount(), 4);
    endPass();
    EXPECT_LE(cache.memoryUsed(), cache.memoryBudget());

    // Lowering the budget between passes evicts at once, down to what fits.
    cache.image("d", files[3]);
    endPass();
    cache.setMemoryBudget(cache.entry("d")->image.sizeInBytes());
    EXPECT_FALSE(cache.entry("c"));
    EXPECT_TRUE(cache.entry("d"));
}

TEST_F(BoardImageCacheTests, PicturesAreDecodedAtTheResolutionTheViewNeeds)
{
    const QString file = write("photo.jpg", encoded(halves(4000, 3000), "jpeg"));
    struct Case {
        double pixels;
        QSize size;
    };
    // The levels: 256, 512, 1024 and 2048 pixels on the longer side.
    for (const Case c : {Case{100, QSize(256, 192)}, Case{256, QSize(256, 192)}, Case{300, QSize(512, 384)},
                         Case{1000, QSize(1024, 768)}, Case{5000, QSize(2048, 1536)}}) {
        BoardImageCache cache;
        cache.decodesImmediately = true;
        EXPECT_EQ(cache.image("photo", file, c.pixels).image.size(), c.size) << c.pixels;
    }
    EXPECT_EQ(BoardImageCache::levelFor(std::nan("")), BoardImageCache::maxPixelSize);

    // Zooming in decodes a sharper picture in the background; until it comes,
    // the softer one stays on screen. Zooming out keeps the sharper one.
    // The decode starts with the plan at the end of the pass.
    BoardImageCache cache;
    cache.image("photo", file, 200);
    ASSERT_TRUE(waitForDecodes(cache));
    endPass();
    const BoardImageCache::Entry soft = cache.image("photo", file, 900);
    ASSERT_TRUE(soft.isReady());
    EXPECT_EQ(soft.image.size(), QSize(256, 192));
    endPass();
    ASSERT_TRUE(waitForDecodes(cache));
    endPass();
    EXPECT_EQ(cache.image("photo", file, 900).image.size(), QSize(1024, 768));
    endPass();
    EXPECT_EQ(cache.image("photo", file, 100).image.size(), QSize(1024, 768));
    EXPECT_EQ(cache.decodeCount(), 2);

    // A picture smaller than the level needed is never decoded again.
    const QString small = writePNG("small.png", 300, 200);
    BoardImageCache once;
    once.decodesImmediately = true;
    once.image("small", small, 200);
    endPass();
    EXPECT_EQ(once.image("small", small, 2000).image.size(), QSize(300, 200));
    EXPECT_EQ(once.decodeCount(), 2); // 256 was too small: one more, at its own size
    endPass();
    once.image("small", small, 2000);
    EXPECT_EQ(once.decodeCount(), 2);
}

TEST_F(BoardImageCacheTests, ManyPicturesInViewStayWithinTheBudget)
{
    // Three hundred photographs at fit zoom, each small on screen: decoded
    // small, and the total within the budget however many the view shows.
    const QString photo = write("photo.jpg", encoded(halves(2400, 1600), "jpeg"));
    BoardImageCache cache;
    cache.decodesImmediately = true;
    cache.setMemoryBudget(16 * 1024 * 1024);
    for (int i = 0; i < 300; ++i)
        EXPECT_TRUE(cache.image(QString("p%1").arg(i), photo, 120).isReady());
    endPass();
    EXPECT_LE(cache.memoryUsed(), cache.memoryBudget());

    // Zooming in on one: it is decoded sharp, and enough of the others leave
    // at the end of the pass to fit, with no further decode needed to free them.
    cache.image("p0", photo, 1800);
    endPass();
    EXPECT_EQ(cache.decodeCount(), 301);
    EXPECT_EQ(cache.entry("p0")->image.size(), QSize(2048, 1365));
    EXPECT_LE(cache.memoryUsed(), cache.memoryBudget());
    EXPECT_LT(cache.entryCount(), 300u);
}

TEST_F(BoardImageCacheTests, ATruncatedJPEGIsUnreadable)
{
    // A photo with enough detail that its scan data fills most of the file.
    QImage noisy(600, 400, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x) {
            seed = seed * 1664525 + 1013904223;
            noisy.setPixel(x, y, seed | 0xFF000000);
        }
    const QByteArray whole = encoded(noisy, "jpeg");
    struct Case {
        const char* name;
        QByteArray bytes;
        bool readable;
    };
    const Case cases[] = {
        {"whole.jpg", whole, true},
        {"tagged.jpg", jpegWithOrientation(noisy, 6), true},
        {"trailing.jpg", whole + QByteArray(100, 'x'), true}, // bytes after the end marker do no harm
        {"half.jpg", whole.left(whole.size() / 2), false},
        {"tenth.jpg", whole.left(whole.size() / 10), false},
        {"noend.jpg", whole.left(whole.size() - 2), false},
        {"named.png", whole.left(whole.size() / 2), false}, // found by its content
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardImageCache cache;
        cache.decodesImmediately = true;
        const BoardImageCache::Entry entry = cache.image(c.name, write(c.name, c.bytes));
        EXPECT_EQ(entry.isReady(), c.readable);
        if (!c.readable) {
            EXPECT_EQ(entry.state, State::unreadable);
        }
    }
}

TEST_F(BoardImageCacheTests, BackgroundResultsRespectTheBudget)
{
    const QString a = writePNG("a.png");
    const QString b = writePNG("b.png");
    BoardImageCache cache;
    const qint64 one = 100 * 100 * 4;
    cache.setMemoryBudget(one);
    cache.image("a", a);
    ASSERT_TRUE(waitForDecodes(cache));
    endPass();
    cache.image("b", b);
    ASSERT_TRUE(waitForDecodes(cache));
    // Neither size was known before its decode, so each was planned at what
    // the budget surely holds.
    EXPECT_TRUE(cache.entry("b")->isReady());
    EXPECT_LE(cache.memoryUsed(), one);
    EXPECT_LE(cache.peakMemoryUsed(), one);
}

TEST_F(BoardImageCacheTests, ResetForgetsEverything)
{
    BoardImageCache cache;
    cache.decodesImmediately = true;
    cache.image("a", writePNG("a.png"));
    cache.image("bad", write("bad.png", "x"));
    cache.reset();
    EXPECT_EQ(cache.generation(), 1);
    EXPECT_EQ(cache.entryCount(), 0u);
    EXPECT_EQ(cache.memoryUsed(), 0);
}

} // namespace
} // namespace zuvo
