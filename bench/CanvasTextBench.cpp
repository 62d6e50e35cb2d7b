// Timings of the canvas's text work: sticky-note fitting (run for every
// visible sticky note after a board loads), measuring a label, building the
// styled string, and drawing laid-out labels again (the cost of a pan frame).

#include "BenchSmoke.h"
#include "BoardGenerator.h"

#include "core/Document/Layout/ItemLayout.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "core/Model/RichText/RichText.h"
#include "ui/Canvas/Layers/LayerPainter.h"
#include "ui/Canvas/Text/AttributedText.h"
#include "ui/Canvas/Text/StickyTextFit.h"
#include "ui/Canvas/Text/TextLayer.h"
#include "ui/Canvas/Text/TextMeasurement.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace zuvo;

namespace {

// The input of one text fit, held by value so that it outlives the board it came from. Both
// builders below make text the runs' texts joined in order, so whoever changes one must change the
// other with it.
struct Note {
    ItemLayout layout;
    ResolvedStyle style;
    QString text;
    std::vector<TextRun> runs;
};

// The sticky notes of a generated board of `items` items.
std::vector<Note> stickyNotes(int items)
{
    std::vector<Note> notes;
    // The loop binds to a member of the temporary board, which keeps the whole board alive until
    // the loop ends.
    for (const BoardItem& item : generateBoard(items, 7).items) {
        if (item.kind != ItemKind::sticker)
            continue;
        Note note;
        note.layout.scale = item.scale;
        // A stored size is multiplied by the item's scale, so 100 × 100 at scale 2 is laid out as
        // 200 × 200; an item without a size gets 199 × 228 as it stands.
        note.layout.size = item.size ? Size{item.size->width * item.scale, item.size->height * item.scale}
                                     : Size{199, 228};
        note.style = ResolvedStyle::resolve(item, nullptr);
        note.runs = RichText::runs(item.text.value_or(QString()));
        // The plain text is taken from the parsed runs and not from item.text, so both describe
        // the same characters.
        for (const TextRun& run : note.runs)
            note.text += run.text;
        notes.push_back(std::move(note));
    }
    return notes;
}

// A note of `words` words, as typed by a user.
Note wordyNote(int words)
{
    static const char* const vocabulary[] = {"plan",  "launch", "review", "the", "customer", "journey", "sprint",
                                             "ideas", "and",    "risks",  "for", "next",     "quarter", "design"};
    Note note;
    note.layout.size = {199, 228};
    note.style.autoFitsText = true;
    note.style.fontSize = 16;
    note.style.fontFamily = QStringLiteral("OpenSans");
    // The 14 must equal the number of vocabulary entries, or the index runs past the array or
    // leaves words out. With 20 words the list is used once and its first six words again; the
    // space goes before every word but the first.
    for (int i = 0; i < words; ++i)
        note.text += (i ? QStringLiteral(" ") : QString()) + QLatin1String(vocabulary[i % 14]);
    note.runs = {TextRun{note.text}};
    return note;
}

// False both without an application object and with a plain QCoreApplication, since Qt's fonts
// need the GUI one. SkipWithError does not leave the benchmark, so the caller must return at once.
bool haveGui(benchmark::State& state)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    state.SkipWithError("needs a QGuiApplication");
    return false;
}

void BM_FitStickyNotesOfABoard(benchmark::State& state)
{
    if (!haveGui(state))
        return;
    const std::vector<Note> notes = stickyNotes(int(state.range(0)));
    for (auto _ : state) {
        for (const Note& note : notes)
            benchmark::DoNotOptimize(StickyTextFit::fitFontSize({note.layout, note.style, note.text, note.runs}));
    }
    // Iterations times notes, so the reported rate is notes fitted per second and not boards.
    state.SetItemsProcessed(state.iterations() * std::int64_t(notes.size()));
    state.counters["notes"] = double(notes.size());
}
BENCHMARK(BM_FitStickyNotesOfABoard)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_FitOneNote(benchmark::State& state)
{
    if (!haveGui(state))
        return;
    const Note note = wordyNote(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(StickyTextFit::fitFontSize({note.layout, note.style, note.text, note.runs}));
}
BENCHMARK(BM_FitOneNote)->Apply(zuvo::bench::sizes<3, 20, 80>)->Unit(benchmark::kMicrosecond);

// The styled text is built once before the loop, so only the measuring is timed, at the width of
// 179 that the pan benchmark's labels have too.
void BM_MeasureLabel(benchmark::State& state)
{
    if (!haveGui(state))
        return;
    const Note note = wordyNote(int(state.range(0)));
    const StyledText text = attributedText(note.text, note.runs, false, note.style, 16);
    for (auto _ : state)
        benchmark::DoNotOptimize(measureTextHeight(text, 179));
}
BENCHMARK(BM_MeasureLabel)->Apply(zuvo::bench::sizes<3, 20, 80>)->Unit(benchmark::kMicrosecond);

void BM_BuildStyledText(benchmark::State& state)
{
    if (!haveGui(state))
        return;
    const Note note = wordyNote(20);
    std::vector<TextRun> runs;
    // Bold alternates and red rises from 0 to 0.5, so no two neighbouring runs share a format and
    // could count as one.
    for (int i = 0; i < 6; ++i) {
        TextRun run{QStringLiteral("some words ")};
        run.bold = i % 2;
        run.color = RGBA{0.1 * i, 0, 0, 1};
        runs.push_back(run);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(attributedText(QString(), runs, false, note.style, 16));
}
BENCHMARK(BM_BuildStyledText)->Unit(benchmark::kMicrosecond);

// Repainting 200 laid-out labels at a new position, as one frame of a pan.
void BM_PanFrameOfLabels(benchmark::State& state)
{
    if (!haveGui(state))
        return;
    CanvasLayer root;
    root.setFrame(QRectF(0, 0, 1600, 1000));
    const Note note = wordyNote(20);
    const StyledText text = attributedText(note.text, note.runs, false, note.style, 16);
    std::vector<std::shared_ptr<TextLayer>> labels;
    for (int i = 0; i < 200; ++i) {
        auto label = std::make_shared<TextLayer>();
        // Twenty columns and ten rows, 80 and 100 apart. Scaled by 0.4, a label covers 71.6 × 83.2
        // and fits its cell; the last one, i = 199, is placed at 1520, 900, still inside the
        // image.
        label->setFrame(QRectF((i % 20) * 80, (i / 20) * 100, 179, 208));
        label->localTransform = QTransform::fromScale(0.4, 0.4);
        label->setWrapped(true);
        label->setTruncationMode(TextLayer::Truncation::end);
        label->setString(text);
        root.addChild(label);
        labels.push_back(label);
    }
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        // The first step goes left and the next one back, so the labels never drift out of the
        // image, however many iterations run.
        for (auto& label : labels)
            label->position += QPointF(step % 2 ? 1 : -1, 0);
        ++step;
        image.fill(Qt::white);
        // The painter is made anew in each round, so that it has ended before the next fill
        // touches the image; the fill and this set-up are part of the measured time.
        QPainter painter(&image);
        paintLayerTree(painter, root);
    }
}
BENCHMARK(BM_PanFrameOfLabels)->Unit(benchmark::kMillisecond);

} // namespace
