// A board whose items lie at the edge of the world or are narrower than any
// pixel (an imported capture or a paste may hold them) is drawn, panned and
// zoomed with every number handed to Qt's integer geometry held in int's
// range; the sanitizer build checks that no conversion or sum overflows.
#include "CanvasHarness.h"
#include "CanvasTestSupport.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using namespace canvastest;

constexpr double far = 9007199254740993.0; // 2^53 + 1, read as 2^53

std::vector<BoardItem> extremeItems()
{
    BoardItem shape = canvasItem(4, QStringLiteral("shape"), 0, 0, 1e9, 1e9);
    shape.style = JSONObject{{"bc", 0xFF0000}};
    return {
        noteAt(1, far, 0, 1e-320, 100),
        noteAt(2, -1e305, 1e305, 1e305, 1e-310),
        noteAt(3, 400, 300, 5e-324, 5e-324),
        shape,
        frameAt(5, -far, -far, 1e15, 1e15, 30),
        freeConnector(6, {-1e305, 0}, {1e305, 1}),
        freeConnector(7, {far, far}, {-far, -far}),
        canvasItem(8, QStringLiteral("shape"), 1e305, -1e305, 1e305, 1e305),
        noteAt(9, 1e308, 1e308, 1e308, 1e308), // beyond the world: laid out nowhere
    };
}

TEST(ExtremeGeometry, ABoardOfExtremeItemsIsDrawnPannedAndZoomed)
{
    CanvasHarness h(extremeItems());
    const Viewport steps[] = {
        {{0, 0}, 1},      {{0.5, 0.25}, 1},   {{-3, 7}, 1},         {{1e300, -1e300}, 1}, {{far, 0}, 10},
        {{far, 0.5}, 10}, {{-400, -300}, 10}, {{-400, -300}, 0.02}, {{0, 0}, 1},
    };
    for (const Viewport& viewport : steps) {
        h.view.setViewport(viewport);
        h.view.render();
        EXPECT_FALSE(paintView(h.view).isNull()) << viewport.origin.x << " " << viewport.zoom;
    }
    // The red shape covers the middle of the world and is drawn there.
    h.view.setViewport({{-500, -400}, 1});
    h.view.render();
    const QImage image = paintView(h.view);
    EXPECT_EQ(image.pixelColor(500, 500), QColor(255, 0, 0)); // world (0, 100)
}

} // namespace
} // namespace zuvo
