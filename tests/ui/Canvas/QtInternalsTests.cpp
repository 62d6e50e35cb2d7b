// Qt's private functions the canvas paints with are used only under the Qt
// it was built with; under another the board cache is painted whole on one
// thread and text laid out where it is drawn, and still draws what direct
// drawing draws.
#include "CanvasHarness.h"
#include "ui/Canvas/CanvasTestSupport.h"

#include "support/BoardBuilders.h"
#include "ui/Canvas/Render/CanvasCacheBands.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/Render/CanvasWorkers.h"
#include "ui/Canvas/Scene/QtInternals.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace zuvo::canvastest {
namespace {

TEST(QtInternals, OnlyTheVersionBuiltAgainstCounts)
{
    struct Case {
        const char* running;
        const char* built;
        bool same;
    };
    const Case cases[] = {
        {"6.4.2", "6.4.2", true},   {"6.4.3", "6.4.2", false}, {"6.5.0", "6.4.2", false},
        {"6.4.20", "6.4.2", false}, {"6.4", "6.4.2", false},   {nullptr, "6.4.2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.running ? c.running : "none");
        EXPECT_EQ(QtInternals::sameVersion(c.running, c.built), c.same);
    }
    EXPECT_TRUE(QtInternals::sameVersion(qVersion(), QT_VERSION_STR)); // this build's own
}

TEST(QtInternals, UnderAnotherQtTheCanvasPaintsOnOneThread)
{
    ASSERT_TRUE(QtInternals::usable());
    const QRect screen(0, 0, 1600, 1000);
    const qint64 pixels = qint64(screen.width()) * screen.height();
    ASSERT_GT(CanvasCacheBands::split(screen, pixels, 8).size(), 1u);
    {
        const QtInternals::Unusable otherQt;
        EXPECT_FALSE(QtInternals::usable());
        EXPECT_EQ(CanvasCacheBands::split(screen, pixels, 8).size(), 1u);
        // Text laid out in a pass stays on the thread that draws it.
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<int> elsewhere{0};
        CanvasWorkers::forEach(1000, [&](std::size_t) {
            if (std::this_thread::get_id() != caller)
                elsewhere.fetch_add(1);
        });
        EXPECT_EQ(elsewhere.load(), 0);
    }
    EXPECT_TRUE(QtInternals::usable());
}

TEST(QtInternals, UnderAnotherQtTheCacheDrawsWhatDirectDrawingDraws)
{
    const QtInternals::Unusable otherQt;
    std::vector<BoardItem> items;
    for (int i = 0; i < 40; ++i) {
        BoardItem note = noteAt(1 + i, 60 + (i % 8) * 120, 60 + (i / 8) * 150, 100, 100);
        note.text = QStringLiteral("<p>note %1 of forty</p>").arg(i);
        items.push_back(note);
    }
    items.push_back(freeConnector(100, Point{10, 10}, Point{980, 790}, test::captionList(QStringLiteral("<p>x</p>"))));
    CanvasHarness h(std::move(items));
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage cached = h.view.renderer().drawFrame(ratio, false);
        ASSERT_TRUE(h.view.renderer().lastCachePaint().whole);
        EXPECT_EQ(h.view.renderer().lastCachePaint().bands, 1u);
        const QImage direct = h.view.renderer().drawFrame(ratio, true);
        EXPECT_EQ(differingPixels(cached, direct, 0), 0);
    }
}

} // namespace
} // namespace zuvo::canvastest
