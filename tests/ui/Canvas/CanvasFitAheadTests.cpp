// The sticky notes' text fitted ahead of need: after a board is opened, and
// after its notes change, the notes whose fit is not known are fitted on the
// canvas workers in the background, so that the zoom that makes them legible
// measures none; what is found equals a pass's own fits, also for notes
// edited, added or resized meanwhile and for the next document a view opens,
// and a view may go while the work is under way.
#include "BlockedCanvasWorkers.h"
#include "CanvasEditingFixture.h"
#include "CanvasHarness.h"

#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/CanvasTestSupport.h"
#include "ui/Canvas/Text/StickyFitCache.h"
#include "ui/Canvas/Text/StickyTextFit.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zuvo::canvastest {
namespace {

// side × side notes 100 points wide, 2000 apart (too far for their text to be
// legible at fit), of texts of a few lengths.
std::vector<BoardItem> gridNotes(int side, const QString& word = QStringLiteral("plan"))
{
    std::vector<BoardItem> items;
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            const std::int64_t id = row * side + column + 1;
            BoardItem note = noteAt(id, column * 2000.0, row * 2000.0);
            note.text = QStringLiteral("<p>%1 %2</p>")
                            .arg(id % 3 ? word : word + QStringLiteral(" in a longer list of words"))
                            .arg(id);
            items.push_back(std::move(note));
        }
    return items;
}

// So far out that no note's text is legible: a pass fits none.
const Viewport farOut{{-2000, -2000}, 0.02};

StickyTextFit::Content fitInputs(CanvasHarness& h, std::int64_t id)
{
    CanvasRenderer& renderer = h.view.renderer();
    const BoardItem& item = h.item(id);
    const SharedTextRuns& runs = renderer.textRuns(item);
    return {h.doc().layout().layouts.at(id), renderer.resolvedStyle(item), runs.text(), runs};
}

// Whether the size known for the note is the one fitted here, now.
void expectFittedAsNow(CanvasHarness& h, std::int64_t id)
{
    SCOPED_TRACE(id);
    const StickyTextFit::Content content = fitInputs(h, id);
    const std::optional<double> known = h.view.renderer().stickyFits().known(id, content);
    ASSERT_TRUE(known.has_value());
    EXPECT_EQ(*known, StickyTextFit::fitFontSize(content));
}

bool waitForFitsAhead(CanvasHarness& h)
{
    return QTest::qWaitFor([&] { return !h.view.renderer().isFittingAhead(); }, 30000);
}

TEST(CanvasFitAhead, TheZoomThatMakesNotesLegibleAfterOpeningMeasuresNoFit)
{
    CanvasHarness h(gridNotes(20), farOut);
    const StickyFitCache& fits = h.view.renderer().stickyFits();
    EXPECT_EQ(fits.fitCount(), 0u); // neither where the view opened nor here
    ASSERT_TRUE(waitForFitsAhead(h));
    EXPECT_EQ(fits.fitCount(), 400u); // every note, once

    const auto before = fits.fitCount();
    h.view.setViewport({{-50, -50}, 2});
    h.view.render();
    int laidOut = 0;
    for (const auto& [id, layer] : h.view.renderer().itemLayers())
        if (layer->textKey)
            ++laidOut;
    EXPECT_GT(laidOut, 0); // the notes in view show their text
    EXPECT_EQ(fits.fitCount(), before);
}

// Making font engines takes a lock that the main thread's text takes too:
// while the user pans or zooms, no note is fitted ahead; once the view is
// still, every note is.
TEST(CanvasFitAhead, NotesAreFittedAheadOnlyOnceTheViewIsStill)
{
    struct Gesture {
        const char* name;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Gesture& gesture : {Gesture{"a pan", Qt::NoModifier}, Gesture{"a zoom", Qt::ControlModifier}}) {
        SCOPED_TRACE(gesture.name);
        CanvasHarness h(gridNotes(20), farOut);
        h.view.show(); // its frames are what a zoom's steps scale
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.view));
        const StickyFitCache& fits = h.view.renderer().stickyFits();
        // Long enough for the scan and for many pieces to come back, had
        // they gone out; the steps swing back and forth, a few ms apart.
        QElapsedTimer clock;
        clock.start();
        for (int step = 0; clock.elapsed() < 600; ++step) {
            wheel(h.view, QPointF(500, 400), QPoint(0, step % 2 ? -120 : 120), {}, gesture.modifiers);
            QTest::qWait(5);
            ASSERT_EQ(fits.fitCount(), 0u) << "step " << step;
        }
        EXPECT_EQ(h.view.renderer().fitAheadPiecesWaiting(), 0u);
        ASSERT_TRUE(waitForFitsAhead(h));
        EXPECT_EQ(fits.fitCount(), 400u);
    }
}

TEST(CanvasFitAhead, SizesFittedAheadAreThoseOfAPass)
{
    const auto note = [](std::int64_t id, double x, const char* text, double width = 100, double height = 100) {
        BoardItem item = noteAt(id, x, 0, width, height);
        if (text)
            item.text = QString::fromUtf8(text);
        return item;
    };
    std::vector<BoardItem> items{
        note(1, 0, "<p>plan</p>"),
        note(2, 700, "<p>incomprehensibilities</p>"), // a word wider than the note at most sizes
        note(3, 1400, nullptr),                       // no text
        note(4, 2100, "<p>a few words on a wide note that wrap</p>", 320, 120),
        note(5, 2800, "<p>its own size, too large for all of this text to fit</p>"),
        note(6, 3500, "<p>its own size, which fits</p>"),
        note(7, 4200, "<p><b>bold</b> and <i>italic</i> runs</p>"),
        note(8, 4900, "<p>scaled</p>"),
        canvasItem(9, QStringLiteral("shape"), 5600, 0), // not a note: never fitted
    };
    items[4].style = JSONObject{{"fs", 40.0}};
    items[5].style = JSONObject{{"fs", 12.0}};
    items[7].scale = 2;
    CanvasHarness h(items, farOut);
    ASSERT_TRUE(waitForFitsAhead(h));
    for (std::int64_t id = 1; id <= 8; ++id)
        expectFittedAsNow(h, id);
    EXPECT_EQ(h.view.renderer().stickyFits().fitCount(), 8u);
}

TEST(CanvasFitAhead, NotesEditedAddedOrResizedWhileFittingAheadAreFittedAsTheyStandNow)
{
    CanvasHarness h(gridNotes(20), farOut);
    BlockedBackground blocked;
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.view.renderer().fitAheadPiecesWaiting() > 0; }, 10000));

    // While the pieces of the first scan wait: new text, a new size and a new note.
    BoardItem edited = h.item(210);
    edited.text = QStringLiteral("<p>now a much longer text than the note had before it was edited</p>");
    ASSERT_TRUE(h.doc().updateItem(edited));
    BoardItem resized = h.item(211);
    resized.size = ItemSize{320, 260};
    ASSERT_TRUE(h.doc().updateItem(resized));
    ASSERT_TRUE(h.doc().insertItem(noteAt(1000, 6100, 6100)).has_value());
    // The first scan's pieces run with what the notes held before, and come
    // back before the scan of the edits.
    blocked.release();

    ASSERT_TRUE(waitForFitsAhead(h));
    for (const std::int64_t id :
         {std::int64_t(210), std::int64_t(211), std::int64_t(1000), std::int64_t(1), std::int64_t(400)})
        expectFittedAsNow(h, id);
}

TEST(CanvasFitAhead, AnotherDocumentOpenedWhileFittingAheadHasItsOwnNotesFitted)
{
    CanvasHarness h(gridNotes(20), farOut);
    {
        BlockedBackground blocked;
        ASSERT_TRUE(QTest::qWaitFor([&] { return h.view.renderer().fitAheadPiecesWaiting() > 0; }, 10000));
        // The same ids with other texts.
        auto other = documentWith(gridNotes(20, QStringLiteral("another")));
        h.view.load(other.get(), AssetStore{});
        h.document = std::move(other);
        h.view.setViewport(farOut);
        h.view.render();
    }
    ASSERT_TRUE(waitForFitsAhead(h));
    for (std::int64_t id = 1; id <= 400; id += 37)
        expectFittedAsNow(h, id);
}

TEST(CanvasFitAhead, AViewMayGoWhileItsNotesAreFittedAhead)
{
    for (const bool waiting : {true, false}) {
        SCOPED_TRACE(waiting ? "its pieces waiting" : "its pieces running");
        auto h = std::make_unique<CanvasHarness>(gridNotes(40), farOut);
        std::optional<BlockedBackground> blocked;
        if (waiting)
            blocked.emplace();
        ASSERT_TRUE(QTest::qWaitFor([&] { return h->view.renderer().fitAheadPiecesWaiting() > 0; }, 10000));
        if (!waiting) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return h->view.renderer().stickyFits().fitCount() > 0; }, 10000));
        }
        h.reset();
        blocked.reset();
        QTest::qWait(200); // what was under way ends, and hands nothing back
    }
}

} // namespace
} // namespace zuvo::canvastest
