// zuvo-open-cold: the first open of a board in a fresh process, timed as a
// whole process: start, reading and decoding board.json, building the
// document, fitting it into a 1920 × 1080 view and painting the first frame.
//
//   zuvo-open-cold --write FILE [ITEMS]   writes a generated board (10,000 items)
//   zuvo-open-cold FILE                   opens FILE and paints its first frame
//   zuvo-open-cold --measure [RUNS]       writes a board to a temporary folder,
//                                         opens it in RUNS fresh processes (9) and
//                                         prints each time and their median
#include "BoardGenerator.h"

#include "core/Document/BoardDocument.h"
#include "core/Model/JSON/BoardCodec.h"
#include "ui/Canvas/BoardCanvasView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace zuvo;

int writeBoard(const QString& path, int items)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(encodeBoard(generateBoard(items, 11))) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

int openAndPaint(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    BoardDocument document(decodeBoard(file.readAll()), std::nullopt, BoardDocument::Writer{});
    BoardCanvasView view;
    view.resize(1920, 1080);
    view.load(&document, {});
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    view.render(&frame);
    return frame.isNull() ? 1 : 0;
}

int measure(const QString& program, int runs)
{
    QTemporaryDir folder;
    const QString board = folder.filePath(QStringLiteral("board.json"));
    if (!folder.isValid() || writeBoard(board, 10000) != 0)
        return 1;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const int code = QProcess::execute(program, {board});
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (code != 0) {
            std::fprintf(stderr, "run %d failed (%d)\n", i + 1, code);
            return 1;
        }
        times.push_back(ms);
        std::printf("run %d: %.0f ms\n", i + 1, ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("median of %d: %.0f ms\n", runs, times[times.size() / 2]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--write"))
        return writeBoard(args[2], args.size() >= 4 ? args[3].toInt() : 10000);
    if (args.size() >= 2 && args[1] == QLatin1String("--measure"))
        return measure(app.applicationFilePath(), args.size() >= 3 ? std::max(1, args[2].toInt()) : 9);
    if (args.size() == 2)
        return openAndPaint(args[1]);
    std::fprintf(stderr, "usage: zuvo-open-cold FILE | --write FILE [ITEMS] | --measure [RUNS]\n");
    return 2;
}
