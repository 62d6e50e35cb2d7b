// Opening a board of 100 sticky notes up to its first painted frame, offscreen
// in a 1920 × 1080 view, for notes of ordinary text and for notes whose text
// is hostile to line breaking: one word of 300,000 letters, 1,000,000 letters
// of ordinary words, 100,000 runs of alternating styles. The text of a note
// costs what its box can show, so every variant should open within about
// twice the time of the ordinary board. The board is built as values (its
// decoding from board.json is measured elsewhere): the time is the document,
// the view's load, the fit of every note's text and the first frame.
#include "core/Document/BoardDocument.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/Text/TextLayoutStats.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace zuvo;

constexpr int viewWidth = 1920;
constexpr int viewHeight = 1080;
constexpr int notes = 100;

QString plainNote(int i) { return QStringLiteral("<p>Plan the launch review with the team, note %1</p>").arg(i); }

QString longWord()
{
    QString word;
    word.reserve(300000);
    while (word.size() < 300000)
        word += QLatin1String("abcdefghijklmnopqrstuvwxyz");
    word.truncate(300000);
    return QStringLiteral("<p>") + word + QStringLiteral("</p>");
}

QString longProse()
{
    static const char* const words[] = {"plan",  "launch", "review", "the", "customer", "journey", "sprint",
                                        "ideas", "and",    "risks",  "for", "next",     "quarter", "design"};
    QString text;
    text.reserve(1200000);
    qsizetype letters = 0;
    for (int i = 0; letters < 1000000; ++i) {
        const QLatin1String word(words[i % 14]);
        if (i)
            text += QLatin1Char(' ');
        text += word;
        letters += word.size();
    }
    return QStringLiteral("<p>") + text + QStringLiteral("</p>");
}

QString styleRuns()
{
    QString text = QStringLiteral("<p>");
    text.reserve(2000000);
    for (int i = 0; i < 50000; ++i)
        text += QStringLiteral("<strong>bold </strong><em>italic </em>");
    return text + QStringLiteral("</p>");
}

// 100 notes of 199 × 228 in a grid of 10 by 10, each with the text `html`
// (shared, so the board holds it once), or ordinary text when it is empty.
Board noteBoard(const QString& html)
{
    Board board;
    for (int i = 0; i < notes; ++i) {
        BoardItem note;
        note.id = i + 1;
        note.kind = ItemKind::sticker;
        note.position = ItemPosition::canvas((i % 10) * 240.0, (i / 10) * 270.0);
        note.size = ItemSize{199, 228};
        note.text = html.isEmpty() ? plainNote(i) : html;
        note.style = JSONObject{{"sbc", "yellow"}, {"ta", "c"}, {"tav", "m"}, {"ffn", "OpenSans"}};
        board.items.push_back(std::move(note));
    }
    return board;
}

void openHostileText(benchmark::State& state, const QString& html)
{
    const Board board = noteBoard(html);
    QImage image(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
    const auto lines = TextLayoutStats::lineCount();
    const auto characters = TextLayoutStats::characterCount();
    for (auto _ : state) {
        BoardDocument document(board, std::nullopt, BoardDocument::Writer{});
        BoardCanvasView view;
        view.resize(viewWidth, viewHeight);
        view.load(&document, {});
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
        state.counters["zoom"] = view.viewport().zoom;
    }
    const double opens = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["lines/open"] = double(TextLayoutStats::lineCount() - lines) / opens;
    state.counters["chars/open"] = double(TextLayoutStats::characterCount() - characters) / opens;
}

void BM_OpenHostileText_Plain(benchmark::State& state) { openHostileText(state, {}); }
void BM_OpenHostileText_LongWord(benchmark::State& state) { openHostileText(state, longWord()); }
void BM_OpenHostileText_LongProse(benchmark::State& state) { openHostileText(state, longProse()); }
void BM_OpenHostileText_StyleRuns(benchmark::State& state) { openHostileText(state, styleRuns()); }

BENCHMARK(BM_OpenHostileText_Plain)->Name("BM_OpenHostileText/Plain")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHostileText_LongWord)->Name("BM_OpenHostileText/LongWord")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHostileText_LongProse)->Name("BM_OpenHostileText/LongProse")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHostileText_StyleRuns)->Name("BM_OpenHostileText/StyleRuns")->Unit(benchmark::kMillisecond);

} // namespace
