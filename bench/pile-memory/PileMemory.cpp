// zuvo-pile-memory: the memory a pile of large photographs costs the whole
// process. 300 photographs of 2000 × 2000 pixels lie on one spot of a board
// in a 1600 × 1000 view (offscreen); the view shows them at fit, zoomed in
// twice and back out, each step waited out until its decodes and plans are
// done, and is then zoomed away from the pile. Printed: the resident size of
// the process with an empty board shown, the most it reached above that
// (the kernel's high-water mark) beside the picture budget, and what stays
// above it once the pile is out of view and once the board is closed.
//
//   zuvo-pile-memory [COUNT]   (300)
#include "PictureBundle.h"

#include "core/Document/BoardDocument.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/Images/ImageDecodePool.h"

#include <QApplication>
#include <QFile>
#include <QThreadPool>

#include <cstdio>

namespace {

using namespace zuvo;

// A field of /proc/self/status ("VmRSS", "VmHWM"), in megabytes.
double statusMB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// Resets the high-water mark to the present resident size.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Until the decodes are back and the plans they lead to have run.
void settle(BoardCanvasView& view)
{
    for (int round = 0; round < 200; ++round) {
        ImageDecodePool::pool().waitForDone();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        view.render();
        QCoreApplication::processEvents();
        if (view.renderer().imageCache().pendingDecodes() == 0 && ImageDecodePool::pool().activeThreadCount() == 0)
            return;
    }
}

Board pile(int count)
{
    Board board = bench::photoPile(count);
    // Something far from the pile to zoom away to.
    BoardItem away;
    away.id = count + 1;
    away.miroID = QStringLiteral("away");
    away.kind = ItemKind::shape;
    away.position = ItemPosition::canvas(100000, 100000);
    away.size = ItemSize{400, 400};
    board.items.push_back(away);
    return board;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 300;
    const Board board = pile(count);
    const bench::PictureBundle bundle(board, bench::photoJPEG(2000, 2000));

    BoardCanvasView view;
    view.resize(1600, 1000);
    Board emptyBoard;
    BoardDocument empty(emptyBoard, std::nullopt, BoardDocument::Writer{});
    view.load(&empty, {});
    QImage frame(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    view.render(&frame);
    QCoreApplication::processEvents();
    const double emptyMB = statusMB("VmRSS");
    resetPeak();

    BoardDocument document(board, bundle.path, BoardDocument::Writer{});
    view.load(&document, bundle.assets());
    view.setViewport(Viewport{{-400, -300}, 1});
    double most = 0;
    for (const double factor : {1.0, 1.25 * 1.25, 4.0, 0.2}) {
        if (factor != 1)
            view.zoom(factor);
        view.render();
        settle(view);
        view.render(&frame);
        const double peak = statusMB("VmHWM") - emptyMB;
        most = std::max(most, peak);
        std::printf("zoom %.3f: resident %.0f MB above the empty board, peak %.0f MB, held %.0f MB\n",
                    view.viewport().zoom, statusMB("VmRSS") - emptyMB, peak,
                    double(view.renderer().heldPictureBytes()) / (1024 * 1024));
    }
    view.setViewport(Viewport{{100000 - 400, 100000 - 300}, 1});
    view.render();
    settle(view);
    view.render(&frame);
    const double budgetMB = double(view.renderer().imageCache().memoryBudget()) / (1024 * 1024);
    std::printf("empty board: %.0f MB resident\n", emptyMB);
    std::printf("peak above it: %.0f MB (budget %.0f MB + 64 MB = %.0f MB)\n", most, budgetMB, budgetMB + 64);
    std::printf("zoomed away: %.0f MB above the empty board, %.0f MB of pictures held\n", statusMB("VmRSS") - emptyMB,
                double(view.renderer().heldPictureBytes()) / (1024 * 1024));
    view.load(&empty, {});
    view.render(&frame);
    QCoreApplication::processEvents();
    std::printf("board closed: %.0f MB above the empty board\n", statusMB("VmRSS") - emptyMB);
    return 0;
}
