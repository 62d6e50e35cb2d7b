// zuvo-decode-floor: the least time the pictures of a board can take to
// decode, the floor of its arrival on the canvas. Every file of FOLDER is read
// with QImageReader at SIZE pixels on its longer side (the smallest size the
// canvas decodes at, that of pictures seen whole on a large board), on THREADS
// threads at once:
//
//   zuvo-decode-floor FOLDER [--size SIZE] [--threads THREADS]
//
// SIZE defaults to 256, THREADS to every core. It prints the files decoded and
// the wall time from the first read to the last picture.
#include <QDir>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QImageReader>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

int option(QStringList& args, const QString& name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.size())
        return fallback;
    const int value = args[at + 1].toInt();
    args.remove(at, 2);
    return value;
}

// The picture in `file` scaled down to fit `size` on its longer side.
bool decode(const QString& file, int size)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QSize source = reader.size();
    if (source.isValid() && std::max(source.width(), source.height()) > size)
        reader.setScaledSize(source.scaled(size, size, Qt::KeepAspectRatio));
    return !reader.read().isNull();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const int size = option(args, QStringLiteral("--size"), 256);
    const int threads = option(args, QStringLiteral("--threads"), QThread::idealThreadCount());
    if (args.size() != 2 || size < 1 || threads < 1) {
        std::fprintf(stderr, "usage: zuvo-decode-floor FOLDER [--size SIZE] [--threads THREADS]\n");
        return 2;
    }
    const QDir folder(args[1]);
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no files in %s\n", qPrintable(args[1]));
        return 1;
    }
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    std::atomic<int> decoded = 0;
    QElapsedTimer clock;
    clock.start();
    for (const QString& name : files)
        pool.start([&decoded, file = folder.filePath(name), size] {
            if (decode(file, size))
                decoded.fetch_add(1);
        });
    pool.waitForDone();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    std::printf("decoded %d of %lld files at %d px on %d threads: %8.0f ms\n", decoded.load(),
                static_cast<long long>(files.size()), size, threads, ms);
    return decoded.load() == files.size() ? 0 : 1;
}
