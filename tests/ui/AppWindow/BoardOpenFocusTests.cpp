// Where the keyboard focus lands when a board opens, with real X input: on
// the canvas, so the canvas's own keys work at once, and not on the view
// switcher (whose "Canvas" segment would show a focus ring).
#include "RealInputAppTest.h"

#include "core/BoardWindow/Canvas/CanvasController.h"
#include "ui/BoardWindow/Overview/BoardViewSwitcher.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Style/SegmentedControl.h"

#include <functional>

using namespace zuvo;
using namespace zuvo::test;

namespace {

constexpr unsigned long kKeyReturn = 0xff0d;

class BoardOpenFocusTest : public RealInputAppTest {
public:
    // Return on a row of the library, after a click has chosen it.
    void openTheFirstRowFromTheKeyboard()
    {
        service->createBoard(QStringLiteral("Sketch"), std::nullopt);
        library().reload();
        LibraryItemsView& items = libraryItems();
        x.click(centre(items, items.itemRect(0)));
        ASSERT_TRUE(waitUntil([&] { return items.hasFocus(); }));
        x.key(kKeyReturn);
        EXPECT_TRUE(waitUntil([&] { return library().viewer().state().isLoaded(); })) << "no board opened";
    }
};

} // namespace

TEST_F(BoardOpenFocusTest, TheCanvasHasTheKeyboardFocusOnceABoardOpens)
{
    const std::vector<std::pair<const char*, std::function<void(BoardOpenFocusTest&)>>> ways = {
        {"Ctrl+N", [](BoardOpenFocusTest& t) { t.newBoardFromTheKeyboard(); }},
        {"Return on a library row", [](BoardOpenFocusTest& t) { t.openTheFirstRowFromTheKeyboard(); }},
    };
    for (const auto& [name, open] : ways) {
        SCOPED_TRACE(name);
        library().closeBoard();
        for (const BoardEntry& board : library().boards())
            service->repository().deleteBoard(board.id);
        ASSERT_TRUE(waitUntil([&] { return inLibrary(); }));
        open(*this);
        BoardCanvasView* canvas = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            canvas = qobject_cast<BoardCanvasView*>(QApplication::focusWidget());
            return canvas && canvas->isVisible();
        })) << "the focus is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
        auto* switcher = root().detail()->findChild<BoardViewSwitcher*>();
        ASSERT_NE(switcher, nullptr);
        EXPECT_FALSE(switcher->segments()->hasFocus());
        // A tool's key reaches the canvas without a click into it first.
        x.key('n');
        CanvasController* controller = root().canvasController();
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(waitUntil([&] { return controller->tool() == canvasToolForKey(u'n'); }));
    }
}
