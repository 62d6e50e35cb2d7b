// Editing on the canvas over the generated 10,000-item board in a 1920 × 1080
// view: one drag-move step with snapping, the attach-target search of a dragged
// connector end, and one live resize step of a selected item (document update,
// render pass, paint).
#include "BoardGenerator.h"

#include "core/Document/BoardDocument.h"
#include "core/Document/Autosave/ManualAutosaveTimer.h"
#include "core/Model/Items/ItemData.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/Editing/DragSnapping.h"
#include "ui/Canvas/CanvasPointerGestures.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace zuvo;

std::unique_ptr<BoardDocument> openDocument(int itemCount, ConnectorSpread spread = ConnectorSpread::local)
{
    return std::make_unique<BoardDocument>(
        generateBoard(itemCount, 7, spread), QStringLiteral("/bench"), [](const Board&) {},
        std::make_unique<ManualAutosaveTimer>());
}

std::int64_t firstTopLevelNote(const BoardDocument& doc)
{
    for (const BoardItem& item : doc.board().items)
        if (item.kind == ItemKind::sticker && !item.parent && isTransformable(item) && item.rotation == 0)
            return item.id;
    return doc.board().items.front().id;
}

// A view over the document, zoomed so that the note fills a tenth of its width.
struct Canvas {
    explicit Canvas(int itemCount, ConnectorSpread spread = ConnectorSpread::local)
        : document(openDocument(itemCount, spread))
    {
        view.resize(1920, 1080);
        view.load(document.get(), AssetStore{});
        note = firstTopLevelNote(*document);
        const ItemLayout& layout = document->layout().layouts.at(note);
        const double zoom = 192 / layout.size.width;
        view.setViewport(Viewport{{layout.center.x - 960 / zoom, layout.center.y - 540 / zoom}, zoom});
        document->setSelection({note});
        view.render();
    }

    void send(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view.mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }

    QPointF viewPoint(Point world) const { return view.mapping().toQt(world); }

    std::unique_ptr<BoardDocument> document;
    BoardCanvasView view;
    std::int64_t note = 0;
};

// One drag-move step of a sticky note: the candidates are gathered when the
// gesture starts; each step snaps against them and draws the guides.
void BM_SnapStep(benchmark::State& state)
{
    Canvas canvas(static_cast<int>(state.range(0)));
    const std::vector<std::int64_t> roots{canvas.note};
    canvas.view.gestures().snappedDragDelta(roots, {0, 0});
    double dx = 0;
    for (auto _ : state) {
        dx = dx > 400 ? 0 : dx + 3.7;
        benchmark::DoNotOptimize(canvas.view.gestures().snappedDragDelta(roots, {dx, dx / 2}));
    }
}
BENCHMARK(BM_SnapStep)->Arg(10000)->Unit(benchmark::kMillisecond);

// Gathering the snap candidates, once per drag-move and on every resize step.
void BM_SnapCandidates(benchmark::State& state)
{
    auto doc = openDocument(static_cast<int>(state.range(0)));
    const std::int64_t id = firstTopLevelNote(*doc);
    const Rect moving = movingBounds(doc->state(), {id});
    for (auto _ : state)
        benchmark::DoNotOptimize(snapCandidates(doc->state(), {id}, moving));
}
BENCHMARK(BM_SnapCandidates)->Arg(10000)->Unit(benchmark::kMillisecond);

// The attach target under the pointer, as a connector end drag looks it up on
// every step.
void BM_AttachSearch(benchmark::State& state)
{
    auto doc = openDocument(static_cast<int>(state.range(0)));
    const Rect bounds = doc->layout().bounds();
    std::mt19937 random(11);
    std::uniform_real_distribution<double> xs(bounds.minX(), bounds.maxX());
    std::uniform_real_distribution<double> ys(bounds.minY(), bounds.maxY());
    std::vector<Point> points(4096);
    for (Point& p : points)
        p = {xs(random), ys(random)};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc->attachTarget(points[i], 1));
        i = (i + 1) % points.size();
    }
}
BENCHMARK(BM_AttachSearch)->Arg(10000)->Unit(benchmark::kMillisecond);

// One live resize step by the note's right handle: the drag event (snapping,
// resize maths, the document's live update, the render pass) and the paint.
void dragStep(benchmark::State& state, ConnectorSpread spread)
{
    Canvas canvas(static_cast<int>(state.range(0)), spread);
    const ItemLayout start = canvas.document->layout().layouts.at(canvas.note);
    const Point handle{start.center.x + start.size.width / 2, start.center.y};
    canvas.send(QEvent::MouseButtonPress, canvas.viewPoint(handle), Qt::LeftButton);
    QImage image(canvas.view.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.view.render(&image); // the first paint lays out every visible text once
    double grow = 0;
    for (auto _ : state) {
        grow = grow > 100 ? 0 : grow + 3.7;
        canvas.send(QEvent::MouseMove, canvas.viewPoint(handle) + QPointF(grow, 0), Qt::LeftButton);
        canvas.view.render(&image);
    }
    canvas.send(QEvent::MouseButtonRelease, canvas.viewPoint(handle), Qt::NoButton);
    state.counters["edits"] = static_cast<double>(canvas.document->history().undoStack.size());
}

void BM_DragStep(benchmark::State& state) { dragStep(state, ConnectorSpread::local); }
BENCHMARK(BM_DragStep)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same on the board whose connectors cross it everywhere.
void BM_DragStepWorst(benchmark::State& state) { dragStep(state, ConnectorSpread::anywhere); }
BENCHMARK(BM_DragStepWorst)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same step without the paint: the drag event with snapping, the resize
// maths, the document's live update and the render pass.
void BM_DragStepWithoutPaint(benchmark::State& state)
{
    Canvas canvas(static_cast<int>(state.range(0)));
    const ItemLayout start = canvas.document->layout().layouts.at(canvas.note);
    const Point handle{start.center.x + start.size.width / 2, start.center.y};
    canvas.send(QEvent::MouseButtonPress, canvas.viewPoint(handle), Qt::LeftButton);
    double grow = 0;
    for (auto _ : state) {
        grow = grow > 100 ? 0 : grow + 3.7;
        canvas.send(QEvent::MouseMove, canvas.viewPoint(handle) + QPointF(grow, 0), Qt::LeftButton);
    }
    canvas.send(QEvent::MouseButtonRelease, canvas.viewPoint(handle), Qt::NoButton);
    state.counters["visible"] = static_cast<double>(canvas.view.stats().visibleItems);
}
BENCHMARK(BM_DragStepWithoutPaint)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
