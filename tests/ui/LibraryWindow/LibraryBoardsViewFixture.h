/*
 * Lets a GoogleTest case drive a real boards pane by mouse and keyboard. A test first fills the
 * boards vector with makeBoards(), then calls show(), which reloads the library, sets the view
 * mode and builds a fresh pane. The input helpers aim at whichever items view that pane then
 * shows. Results are read back from the view model and compared with the ids that rows() picks out
 * of the vector.
 */
#pragma once
// A boards pane over the library window's fixture: boards "Board 1" to
// "Board n", the pane shown in a chosen view mode, and clicks and keys on its
// rows.
#include "ui/LibraryWindow/LibraryBoardsView.h"

#include "core/LibraryWindow/BoardIDPayload.h"
#include "ui/LibraryWindow/Items/LibraryBoardInteraction.h"
#include "ui/LibraryWindow/Items/LibraryBoardMenu.h"
#include "ui/LibraryWindow/Items/LibraryBoardsModel.h"
#include "ui/LibraryWindow/Pane/LibraryControls.h"
#include "ui/LibraryWindow/Pane/LibraryEmptyState.h"
#include "ui/LibraryWindow/Items/LibraryGridView.h"
#include "ui/LibraryWindow/Items/LibraryListView.h"
#include "ui/LibraryWindow/Pane/LibraryPaneHeader.h"
#include "ui/LibraryWindow/Pane/LibraryStartPanel.h"
#include "ui/LibraryWindow/Controls/MenuPicker.h"
#include "ui/LibraryWindow/Items/LibraryDragImage.h"
#include "ui/LibraryWindow/Items/LibraryRowDelegate.h"
#include "ui/Style/Typography.h"

#include "LibraryWindowFixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace zuvo::test {

using ViewMode = LibraryViewModel::ViewMode;

class LibraryBoardsViewTest : public ::testing::Test, public LibraryWindowFixture {
protected:
    std::vector<BoardEntry> boards;
    std::unique_ptr<LibraryBoardsView> pane;
    int imports = 0;
    int backups = 0;

    // Boards "Board 1" to "Board n", Board 1 modified most recently, so the
    // default order (last opened, then modified) is 1, 2, 3, ...
    void makeBoards(int n, std::optional<QUuid> space = std::nullopt)
    {
        for (int i = 1; i <= n; ++i)
            boards.push_back(make(QStringLiteral("Board %1").arg(i), space, i));
    }
    void show(ViewMode mode, int width = 900)
    {
        reload();
        vm().setViewMode(mode);
        pane = std::make_unique<LibraryBoardsView>(
            vm(), [this] { ++imports; }, [this] { ++backups; });
        pane->resize(width, 700);
        pane->show();
        pane->activateWindow();
        // On failure ASSERT_TRUE returns from show() alone, and the calling test carries on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
        QApplication::processEvents();
    }
    // Needs a pane that shows boards: the pointer is null while the empty state takes the place of
    // the views.
    LibraryItemsView& items() { return *pane->shownItemsView(); }
    QPoint centre(int row) { return items().itemRect(row).center(); }
    void click(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(&items(), Qt::LeftButton, modifiers, centre(row));
    }
    QSet<QUuid> selected() { return vm().selectionState().ids; }
    // Indexes count from 0 in creation order, so rows({0, 2}) is Board 1 and Board 3, wherever
    // they stand on screen.
    QSet<QUuid> rows(std::initializer_list<int> indexes)
    {
        QSet<QUuid> ids;
        for (int i : indexes)
            ids.insert(boards[static_cast<size_t>(i)].id);
        return ids;
    }
    void key(int key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&items(), Qt::Key(key), modifiers); }
};

} // namespace zuvo::test
