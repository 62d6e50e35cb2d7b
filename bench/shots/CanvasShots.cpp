// Frames of the canvas written as PNG files, and a comparison of two folders
// of them: a zoom rework draws what it drew before, pixel for pixel. Each
// generated board is drawn at a row of zooms about its centre, at device
// ratios 1 and 2, once from a view opened at each viewport ("fresh") and once
// from one view zoomed through them in turn ("stepped").
//   zuvo-canvas-shots DIR                write the frames into DIR
//   zuvo-canvas-shots --compare A B      compare the frames of two folders
// With ZUVO_BENCH_SMOKE set (the tests' smoke run) it draws the smaller board only.
#include "BoardGenerator.h"

#include "core/Document/BoardDocument.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/CanvasRenderer.h"

#include <QApplication>
#include <QDir>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace zuvo;

constexpr int viewWidth = 1280;
constexpr int viewHeight = 800;

const std::vector<double>& zooms()
{
    static const std::vector<double> all{0.02, 0.023, 0.034, 0.07, 0.1, 0.13, 0.3, 0.37, 0.5, 0.71, 1, 1.41, 2.3};
    return all;
}

Viewport centredAt(const Rect& content, double zoom)
{
    const Point centre{content.midX(), content.midY()};
    return Viewport{{centre.x - viewWidth / 2.0 / zoom, centre.y - viewHeight / 2.0 / zoom}, zoom};
}

void save(BoardCanvasView& view, const QString& dir, const QString& name)
{
    for (const double ratio : {1.0, 2.0}) {
        const QImage frame = view.renderer().drawFrame(ratio, false);
        frame.save(QStringLiteral("%1/%2@%3x.png").arg(dir, name).arg(int(ratio)));
    }
}

int write(const QString& dir)
{
    QDir().mkpath(dir);
    // The tests' smoke run (ZUVO_BENCH_SMOKE set) draws the smaller board only.
    const std::vector<int> boards = qEnvironmentVariableIsSet("ZUVO_BENCH_SMOKE") ? std::vector<int>{2000}
                                                                                  : std::vector<int>{2000, 20000};
    for (const int items : boards) {
        BoardDocument document(generateBoard(items, 11), std::nullopt, BoardDocument::Writer{});
        const Rect content = document.layout().bounds();
        BoardCanvasView stepped;
        stepped.resize(viewWidth, viewHeight);
        stepped.load(&document, {});
        for (const double zoom : zooms()) {
            const QString name = QStringLiteral("%1-%2").arg(items).arg(zoom);
            BoardCanvasView fresh;
            fresh.resize(viewWidth, viewHeight);
            fresh.load(&document, {});
            fresh.setViewport(centredAt(content, zoom));
            fresh.render();
            save(fresh, dir, name + QStringLiteral("-fresh"));
            stepped.setViewport(centredAt(content, zoom));
            stepped.render();
            save(stepped, dir, name + QStringLiteral("-stepped"));
        }
    }
    return 0;
}

int compare(const QString& a, const QString& b)
{
    int differing = 0;
    const QStringList names = QDir(a).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QImage x = QImage(a + '/' + name).convertToFormat(QImage::Format_ARGB32);
        const QImage y = QImage(b + '/' + name).convertToFormat(QImage::Format_ARGB32);
        if (x.size() != y.size()) {
            std::printf("%s: missing or another size\n", qPrintable(name));
            ++differing;
            continue;
        }
        qint64 changed = 0, beyondTwo = 0;
        int largest = 0;
        for (int row = 0; row < x.height(); ++row) {
            const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
            const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
            for (int column = 0; column < x.width(); ++column) {
                if (p[column] == q[column])
                    continue;
                ++changed;
                const int d = std::max({std::abs(qRed(p[column]) - qRed(q[column])),
                                        std::abs(qGreen(p[column]) - qGreen(q[column])),
                                        std::abs(qBlue(p[column]) - qBlue(q[column]))});
                largest = std::max(largest, d);
                beyondTwo += d > 2 ? 1 : 0;
            }
        }
        if (changed)
            ++differing;
        std::printf("%-32s pixels changed %8lld  (by more than 2: %8lld, %.4f %%)  largest change %3d\n",
                    qPrintable(name), static_cast<long long>(changed), static_cast<long long>(beyondTwo),
                    100.0 * double(beyondTwo) / double(x.width() * x.height()), largest);
    }
    std::printf("%d of %lld frames differ\n", differing, static_cast<long long>(names.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--compare"))
        return compare(args[2], args[3]);
    if (args.size() == 2)
        return write(args[1]);
    std::fprintf(stderr, "usage: zuvo-canvas-shots DIR | --compare A B\n");
    return 2;
}
