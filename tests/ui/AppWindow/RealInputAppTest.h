#pragma once
// The main window of AppTest shown on the test's X display and driven with
// real X input (XTest), as a user's keys and clicks reach it.
#include "XTestDriver.h"

#include "core/BoardWindow/BoardViewerViewModel.h"
#include "ui/BoardWindow/Editor/BoardEditorView.h"
#include "support/EventWait.h"
#include "ui/App/AppTestFixture.h"
#include "ui/LibraryWindow/Items/LibraryBoardsModel.h"
#include "ui/LibraryWindow/Items/LibraryItemsView.h"
#include "ui/LibraryWindow/LibraryBoardsView.h"

namespace zuvo::test {

class RealInputAppTest : public AppTest {
public:
    // The cases' checks reach these.
    using AppTest::library;
    XTestDriver x;

    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(x.isReady()) << "needs an X display with XTest";
        main->setGeometry(40, 40, 1200, 800);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get(), stretched(5000)));
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), stretched(5000)));
    }

    RootView& root() { return main->rootView(); }

    QPoint centre(const QWidget& widget, QRect area = {}) const
    {
        if (area.isNull())
            area = widget.rect();
        return widget.mapToGlobal(area.center());
    }

    bool inLibrary()
    {
        auto* boards = qobject_cast<LibraryBoardsView*>(root().detail());
        return !library().openBoardID() && boards && boards->isVisible();
    }

    // The library's rows on show (of its list or its grid), once it has some.
    LibraryItemsView& libraryItems()
    {
        LibraryItemsView* found = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            for (auto* items : root().detail()->findChildren<LibraryItemsView*>())
                if (items->isVisible() && items->model().rowCount() > 0)
                    found = items;
            return found != nullptr;
        })) << "no library rows";
        return *found;
    }

    // Ctrl+N after a click into the library's blank area.
    QUuid newBoardFromTheKeyboard()
    {
        x.click(centre(*root().detail()) + QPoint(0, 200));
        x.key('n', {"ctrl"});
        EXPECT_TRUE(waitUntil([&] { return library().viewer().state().isLoaded(); })) << "no new board opened";
        EXPECT_TRUE(waitUntil([&] {
            for (const BoardEditorView* editor : main->findChildren<BoardEditorView*>())
                if (editor->isVisible())
                    return main->isActiveWindow();
            return false;
        })) << "the board's editor did not show";
        drainEvents(); // its layout is done before anything is clicked in it
        return library().openBoardID().value_or(QUuid());
    }
};

} // namespace zuvo::test
