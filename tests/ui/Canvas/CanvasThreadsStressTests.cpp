// The canvas's threads at work together for many rounds: the board cache
// repainted in bands by the painting threads and drawn directly on this
// thread (both drawing labels the workers laid out), pans, and the workers
// fitting notes' text in the background meanwhile, as fitting ahead does,
// with the engines they laid the labels out with. Every round the cache
// draws what direct drawing draws; a thread drawing with another's font
// engines, or bands building a shared path's parts at once, corrupts memory
// (and fails the sanitizers' runs) sooner or later over the rounds; and each
// round, every label this thread draws is drawn with this thread's own font
// engines, not with those of the worker that laid it out or of the painting
// thread that drew it last.
#include "CanvasHarness.h"
#include "ui/Canvas/CanvasFixtureBoard.h"
#include "ui/Canvas/CanvasTestSupport.h"

#include "support/BoardBuilders.h"
#include "ui/Canvas/Render/CanvasPaintThread.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/Render/CanvasWorkers.h"
#include "ui/Canvas/Text/StickyTextFit.h"
#include "ui/Canvas/Text/TextLayer.h"

#include <QObject>
#include <QPainter>
#include <QtGui/private/qfont_p.h>
#include <QtGui/private/qtextengine_p.h>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace zuvo::canvastest {
namespace {

constexpr int side = 12; // notes in a row and a column

std::vector<BoardItem> busyBoard()
{
    std::vector<BoardItem> items;
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            const std::int64_t id = row * side + column + 1;
            BoardItem note = noteAt(id, 70 + column * 120.0, 70 + row * 120.0);
            // Many glyphs of their own, so that bands make them together; a
            // third in one format, whose layouts keep the one engine they
            // were last drawn with (a layout of several runs looks each
            // run's engine up again as it draws the next).
            const QString glyphs = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ").mid(int(id % 20), 6);
            note.text =
                id % 3 == 0
                    ? QStringLiteral("<p>Plain note %1 %2 jumps %3</p>").arg(id).arg(glyphs).arg(id * 7919 % 1000)
                    : QStringLiteral("<p>Note %1: fitted, <b>drawn</b> &amp; <i>quickly</i> %2 jumps %3?</p>")
                          .arg(id)
                          .arg(glyphs)
                          .arg(id * 7919 % 1000);
            items.push_back(std::move(note));
        }
    for (int i = 0; i < 12; ++i) // clouds and other outlines, several of a kind
        items.push_back(shapeItem(200 + i, 1080, 60 + i * 70, 120, 60, 3 + (i % 4) * 6 + (i % 2), 0x3060C0));
    items.push_back(freeConnector(300, Point{20, 20}, Point{1000, 980}, test::captionList(QStringLiteral("<p>a</p>"))));
    items.push_back(freeConnector(301, Point{20, 980}, Point{1000, 20}, test::captionList(QStringLiteral("<p>b</p>"))));
    return items;
}

// Notes' text fitted on the workers' background, one piece after another
// while any is left, as fitting ahead does.
class BackgroundFits {
public:
    BackgroundFits(CanvasHarness& h) : lane_(context_)
    {
        CanvasRenderer& renderer = h.view.renderer();
        for (const BoardItem& item : h.doc().board().items) {
            if (item.kind != ItemKind::sticker)
                continue;
            const SharedTextRuns& runs = renderer.textRuns(item);
            notes_.push_back({h.doc().layout().layouts.at(item.id), renderer.resolvedStyle(item), runs});
        }
    }
    ~BackgroundFits() { lane_.drop(); }

    // Posts pieces enough for a round.
    void keepBusy()
    {
        for (std::size_t piece = 0; piece < 64; ++piece)
            lane_.post([this, piece]() -> std::function<void()> {
                for (std::size_t i = piece % notes_.size(), n = 0; n < 4; ++n, i = (i + 7) % notes_.size()) {
                    const Note& note = notes_[i];
                    (void)StickyTextFit::fitFontSize({note.layout, note.style, note.runs.text(), note.runs});
                }
                fitted_.fetch_add(1);
                return nullptr;
            });
    }
    int fitted() const { return fitted_.load(); }

private:
    struct Note {
        ItemLayout layout;
        ResolvedStyle style;
        SharedTextRuns runs;
    };
    std::vector<Note> notes_; // read by the pieces only, once made
    std::atomic<int> fitted_{0};
    QObject context_;
    CanvasWorkers::Lane lane_;
};

// A whole repaint, in bands, draws exactly what direct drawing draws.
void expectBandsDrawWhatDirectDrawingDraws(BoardCanvasView& view)
{
    const QImage cached = view.renderer().drawFrame(1, false);
    ASSERT_TRUE(view.renderer().lastCachePaint().whole);
    EXPECT_GT(view.renderer().lastCachePaint().bands, 1u);
    const QImage direct = view.renderer().drawFrame(1, true);
    ASSERT_EQ(cached.size(), direct.size());
    EXPECT_EQ(differingPixels(cached, direct, 0), 0);
}

// Draws every note's label on this thread, then checks that each of their
// layouts holds the engines this thread's own font cache gives its font: the
// engines a label is drawn with are those of the thread drawing it.
void expectLabelsDrawnHereUseThisThreadsEngines(const CanvasRenderer& renderer)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    int checked = 0;
    for (const auto& [id, layer] : renderer.itemLayers()) {
        if (!layer->label)
            continue;
        {
            QPainter painter(&image);
            layer->label->drawContent(painter);
        }
        for (const LaidOutLine& line : layer->label->drawnLines()) {
            const QTextEngine& engine = *line.layout->engine();
            if (!engine.layoutData || engine.layoutData->items.isEmpty())
                continue;
            const QScriptItem& item = engine.layoutData->items.at(0);
            QFontEngine* own = QFontPrivate::get(engine.font(item))->engineForScript(item.analysis.script);
            EXPECT_EQ(engine.fontEngine(item), own) << "note " << id;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(CanvasThreadsStress, BandsPansAndBackgroundFitsTogetherForManyRounds)
{
    if (CanvasPaintThread::threadCount() < 2)
        GTEST_SKIP() << "one painting thread: nothing is painted in bands";
    CanvasHarness h(busyBoard());
    BackgroundFits fits(h);
    // The rounds repeat their zooms and pans every `cycle` rounds: a panned
    // cache (whose strips' edges differ from direct drawing a little, as
    // the pan tests find) is then the same as a cycle earlier.
    constexpr int cycle = 12;
    constexpr int rounds = 2 * cycle;
    constexpr int pans = 3;
    const double zooms[] = {0.6, 0.85, 1.2, 0.95};
    std::vector<QImage> panned;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        fits.keepBusy();
        // Zooms: every label laid out afresh on the workers, the cache
        // repainted whole, in bands; first to a scale of its own, where
        // the bands make glyphs at once.
        h.view.setViewport(Viewport{{-50, -40}, 0.55 + 0.0137 * round});
        h.view.render();
        ASSERT_NO_FATAL_FAILURE(expectBandsDrawWhatDirectDrawingDraws(h.view));
        const double zoom = zooms[round % 4];
        const Point origin{-40.0 - round % 3, -30.0};
        h.view.setViewport(Viewport{origin, zoom});
        h.view.render();
        ASSERT_NO_FATAL_FAILURE(expectBandsDrawWhatDirectDrawingDraws(h.view));
        ASSERT_NO_FATAL_FAILURE(expectLabelsDrawnHereUseThisThreadsEngines(h.view.renderer()));
        // Pans of whole pixels: strips painted.
        for (int pan = 1; pan <= pans; ++pan) {
            SCOPED_TRACE(pan);
            h.view.setViewport(Viewport{{origin.x + pan * 37 / zoom, origin.y + pan * 23 / zoom}, zoom});
            h.view.render();
            const QImage frame = h.view.renderer().drawFrame(1, false);
            if (round < cycle)
                panned.push_back(frame);
            else
                EXPECT_EQ(differingPixels(frame, panned[std::size_t((round - cycle) * pans + pan - 1)], 0), 0);
        }
    }
    EXPECT_GT(fits.fitted(), 0);
}

} // namespace
} // namespace zuvo::canvastest
