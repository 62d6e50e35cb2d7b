// The costly texts of sticky notes too small to read are laid out ahead, in
// the background after the notes' fits: the zoom that makes them legible
// lays out no more than their cut last lines, and shows what the labels
// would have laid out themselves, also for notes changed after their text
// was laid out ahead. Ordinary notes are left to the zoom.
#include "CanvasEditingFixture.h"
#include "CanvasHarness.h"

#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/Layers/ItemLayer.h"
#include "ui/Canvas/Layers/LabelTextCache.h"
#include "ui/Canvas/Scene/QtInternals.h"
#include "ui/Canvas/Text/TextLayer.h"
#include "ui/Canvas/Text/TextLayoutStats.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace zuvo::canvastest {
namespace {

QString styleRuns(int pairs)
{
    QString html = QStringLiteral("<p>");
    for (int i = 0; i < pairs; ++i)
        html += QStringLiteral("<strong>bold </strong><em>italic </em><u>under</u> ");
    return html + QStringLiteral("</p>");
}

QString longProse()
{
    QString text;
    while (text.size() < 20000)
        text += QLatin1String("plan the launch review with the customer journey ");
    return QStringLiteral("<p>") + text + QStringLiteral("</p>");
}

// Costly notes of a few sorts, 300 points apart in a row, and an ordinary
// one: fitted, at a size of their own, scaled, right-aligned. Another note
// far off makes the board's fit too small for any text to be legible.
std::vector<BoardItem> notes()
{
    std::vector<BoardItem> items;
    const auto note = [&](const QString& text, double width = 199, double height = 228) {
        BoardItem item = noteAt(std::int64_t(items.size()) + 1, double(items.size()) * 300, 0, width, height);
        item.text = text;
        items.push_back(std::move(item));
        return &items.back();
    };
    note(styleRuns(400));
    note(longProse(), 260, 140);
    note(styleRuns(60))->style = JSONObject{{"fs", 10.0}, {"ta", "r"}};
    note(longProse())->scale = 2;
    note(QStringLiteral("<p>Plan the launch review</p>"));
    items.push_back(noteAt(std::int64_t(items.size()) + 1, 60000, 60000));
    return items;
}

constexpr std::int64_t ordinary = 5; // the last in view

// So far out that no note's text is legible (as at the board's fit), and so
// close that the text of each note in the row is.
const Viewport farOut{{-500, -500}, 0.02};
const Viewport close{{-300, -300}, 0.5};

bool waitForTheBackground(CanvasHarness& h)
{
    return QTest::qWaitFor([&] { return !h.view.renderer().isFittingAhead(); }, 30000);
}

// Lines laid out by the pass that shows the view at `viewport`.
std::uint64_t linesLaidOutShowing(CanvasHarness& h, const Viewport& viewport)
{
    const auto before = TextLayoutStats::lineCount();
    h.view.setViewport(viewport);
    h.view.render();
    return TextLayoutStats::lineCount() - before;
}

// The view shows what a view that lays every label out itself shows: the
// same strings, lines and pixels.
void expectShownAsLaidOutByAPass(CanvasHarness& h, std::vector<BoardItem> items)
{
    CanvasHarness own(std::move(items), h.view.viewport());
    int shown = 0;
    for (const auto& [id, layer] : h.view.renderer().itemLayers()) {
        SCOPED_TRACE(id);
        const TextLayer& label = *layer->label;
        const TextLayer& ownLabel = *own.view.renderer().itemLayers().at(id)->label;
        ASSERT_FALSE(label.hidden);
        ASSERT_FALSE(ownLabel.hidden);
        ++shown;
        EXPECT_EQ(label.string(), ownLabel.string());
        EXPECT_EQ(label.visibleLines(), ownLabel.visibleLines());
    }
    EXPECT_EQ(shown, int(ordinary));
    EXPECT_TRUE(h.view.renderer().drawFrame(2, false) == own.view.renderer().drawFrame(2, false));
}

} // namespace

TEST(LabelTextsAhead, UnderAnotherQtNoTextIsLaidOutAhead)
{
    // Text laid out on a worker could not be drawn on the main thread with
    // engines of its own: each label lays its text out where it is drawn.
    const QtInternals::Unusable otherQt;
    CanvasHarness h(notes(), farOut);
    ASSERT_TRUE(waitForTheBackground(h));
    for (std::int64_t id = 1; id <= ordinary; ++id)
        EXPECT_EQ(h.view.renderer().labelTexts().find(id), nullptr) << id;
    linesLaidOutShowing(h, close);
    expectShownAsLaidOutByAPass(h, notes());
}

TEST(LabelTextsAhead, TheZoomThatMakesCostlyNotesLegibleOnlyCutsTheirLastLines)
{
    // Without the background's work the zoom lays out every line each note shows.
    CanvasHarness unready(notes(), farOut);
    const auto laidOutByTheZoom = linesLaidOutShowing(unready, close);

    CanvasHarness h(notes(), farOut);
    ASSERT_TRUE(waitForTheBackground(h));
    const LabelTextCache& ahead = h.view.renderer().labelTexts();
    for (std::int64_t id = 1; id < ordinary; ++id)
        EXPECT_NE(ahead.find(id), nullptr) << id;
    EXPECT_EQ(ahead.find(ordinary), nullptr);

    // The ordinary note's lines, and each costly note's last line cut.
    const auto lines = linesLaidOutShowing(h, close);
    EXPECT_LE(lines, 4u * ordinary);
    EXPECT_GT(laidOutByTheZoom, 10 * lines);
    for (std::int64_t id = 1; id <= ordinary; ++id)
        EXPECT_EQ(ahead.find(id), nullptr) << id; // each label holds its own text now
    expectShownAsLaidOutByAPass(h, notes());
}

TEST(LabelTextsAhead, NotesChangedAfterTheirTextWasLaidOutAheadShowTheirNewText)
{
    CanvasHarness h(notes(), farOut);
    ASSERT_TRUE(waitForTheBackground(h));

    BoardItem edited = h.item(1);
    edited.text = styleRuns(300) + QStringLiteral("<p>and a new end</p>");
    ASSERT_TRUE(h.doc().updateItem(edited));
    BoardItem resized = h.item(2);
    resized.size = ItemSize{220, 180};
    ASSERT_TRUE(h.doc().updateItem(resized));
    BoardItem rescaled = h.item(3);
    rescaled.scale = 1.5;
    ASSERT_TRUE(h.doc().updateItem(rescaled));

    h.view.setViewport(close);
    h.view.render();
    expectShownAsLaidOutByAPass(h, h.doc().board().items);
}

} // namespace zuvo::canvastest
