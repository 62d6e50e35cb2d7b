// What the boards pane shows: its columns and controls, the start panel and
// the empty states, plain-text titles, missing files and narrow panes.
#include "AccentRing.h"
#include "LibraryBoardsViewFixture.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

#include <chrono>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// Counts the paint events a widget receives while it lives.
class PaintCounter final : public QObject {
public:
    PaintCounter(QWidget& widget, int& count) : count_(count) { widget.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count_;
        return QObject::eventFilter(watched, event);
    }

private:
    int& count_;
};

} // namespace

TEST_F(LibraryBoardsViewTest, ColumnsFollowTheContentWidth)
{
    makeBoards(7);
    show(ViewMode::grid, 400);
    for (int width : {1100, 700, 520, 400}) {
        pane->resize(width, 700);
        QApplication::processEvents();
        const double content = pane->contentWidth();
        EXPECT_EQ(pane->gridView().width(), static_cast<int>(content)) << width;
        EXPECT_EQ(pane->gridView().columnCount(), std::max(1, static_cast<int>((content + 16) / 216))) << width;
        // The grid is as tall as its rows of cards.
        const int lines = (7 + pane->gridView().columnCount() - 1) / pane->gridView().columnCount();
        EXPECT_EQ(pane->gridView().height(), lines * 171 + (lines - 1) * 16) << width;
    }
    vm().setViewMode(ViewMode::list);
    for (int width : {1100, 700, 560}) {
        pane->resize(width, 700);
        QApplication::processEvents();
        EXPECT_EQ(pane->listView().columns(), libraryColumns(pane->contentWidth())) << width;
    }
}

TEST_F(LibraryBoardsViewTest, SortIsDisabledInRecentAndTrash)
{
    makeBoards(1);
    show(ViewMode::grid);
    MenuPicker& sort = pane->controls().sortPicker();
    const struct {
        LibrarySection section;
        bool enabled;
    } cases[] = {{LibrarySection::home(), true},
                 {LibrarySection::recent(), false},
                 {LibrarySection::starred(), true},
                 {LibrarySection::trash(), false}};
    vm().setSort(LibrarySort::name);
    QAccessibleInterface* filter = QAccessible::queryAccessibleInterface(&pane->controls().filterPicker());
    EXPECT_EQ(filter->text(QAccessible::Name), "Filter by");
    EXPECT_EQ(filter->text(QAccessible::Value), "All boards");
    vm().setFilter(LibraryFilter::starred);
    EXPECT_EQ(filter->text(QAccessible::Value), "Starred");
    for (const auto& c : cases) {
        vm().setSection(c.section);
        EXPECT_EQ(sort.isEnabled(), c.enabled);
        EXPECT_EQ(sort.currentName(), "Name");
        EXPECT_TRUE(pane->controls().filterPicker().isEnabled());
    }
}

TEST_F(LibraryBoardsViewTest, ControlsWriteFilterSortAndViewMode)
{
    makeBoards(2);
    show(ViewMode::grid);
    auto& controls = pane->controls();
    controls.sortPicker().click();
    ASSERT_NE(controls.sortPicker().shownMenu(), nullptr);
    const auto actions = controls.sortPicker().shownMenu()->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[3]->text(), "Last modified");
    actions[3]->trigger();
    EXPECT_EQ(vm().sort(), LibrarySort::modified);
    EXPECT_EQ(settings.librarySort(), "modified");

    settings.setLibraryViewMode(QString());
    controls.gridButton().click();
    EXPECT_EQ(settings.libraryViewMode(), "grid"); // written again
    EXPECT_TRUE(controls.gridButton().isChecked());
    controls.listButton().click();
    EXPECT_EQ(vm().viewMode(), ViewMode::list);
    EXPECT_TRUE(controls.listButton().isChecked());
    EXPECT_FALSE(controls.gridButton().isChecked());
    EXPECT_EQ(pane->shownItemsView(), &pane->listView());
}

TEST_F(LibraryBoardsViewTest, StartPanelAndEmptyStatesBySection)
{
    const QUuid work = space(QStringLiteral("Work"));
    makeBoards(2);
    show(ViewMode::grid);
    EXPECT_FALSE(pane->startPanel().isHidden());
    EXPECT_EQ(pane->shownItemsView(), &pane->gridView());

    vm().setSearch(QStringLiteral("  nothing like it "));
    EXPECT_FALSE(pane->startPanel().isHidden()); // shown in Home while searching
    EXPECT_FALSE(pane->emptyState().isHidden());
    EXPECT_EQ(pane->shownItemsView(), nullptr);
    EXPECT_EQ(pane->emptyState().titleLabel().text(), QString::fromUtf8("No results for \u201Cnothing like it\u201D"));
    EXPECT_EQ(pane->emptyState().iconName(), "edit-find");
    EXPECT_TRUE(pane->emptyState().actions().isHidden());
    vm().setSearch(QString());

    for (const LibrarySection& section :
         {LibrarySection::recent(), LibrarySection::starred(), LibrarySection::trash(), LibrarySection::space(work)}) {
        vm().setSection(section);
        EXPECT_TRUE(pane->startPanel().isHidden());
        EXPECT_FALSE(pane->emptyState().isHidden());
    }
    vm().setSection(LibrarySection::starred());
    EXPECT_EQ(pane->emptyState().titleLabel().text(), "No starred boards");
    EXPECT_EQ(pane->emptyState().messageLabel().text(), "Star a board to find it here.");
    vm().setSection(LibrarySection::trash());
    EXPECT_TRUE(pane->emptyState().messageLabel().isHidden());
    EXPECT_FALSE(pane->header().emptyTrashButton().isHidden());
    EXPECT_FALSE(pane->header().emptyTrashButton().isEnabled());
    EXPECT_TRUE(pane->header().createButton().isHidden());
}

TEST_F(LibraryBoardsViewTest, EmptyLibraryOffersTheFirstBoard)
{
    show(ViewMode::grid);
    vm().setSection(LibrarySection::trash());
    EXPECT_EQ(pane->emptyState().iconName(), "user-trash");
    EXPECT_EQ(pane->emptyState().titleLabel().text(), "No boards yet");
    EXPECT_FALSE(pane->emptyState().actions().isHidden());
    pane->emptyState().importButton().click();
    pane->emptyState().backUpButton().click();
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(backups, 1);
    pane->emptyState().createButton().click();
    ASSERT_EQ(vm().boards().size(), 1u);
    EXPECT_EQ(vm().boards()[0].title, "Untitled board");
    EXPECT_EQ(vm().openBoardID(), vm().boards()[0].id);
}

// The text buttons of the header and of the empty library: Tab walks them
// (a click leaves the focus where it was), the one with the keyboard shows the
// accent ring, and Return, Enter or Space presses it.
TEST_F(LibraryBoardsViewTest, TextButtonsTakeTheKeyboardWithTheAccentRing)
{
    show(ViewMode::grid);
    vm().setSection(LibrarySection::trash());
    LibraryEmptyState& empty = pane->emptyState();
    LibraryPaneHeader& header = pane->header();
    const std::vector<std::vector<QPushButton*>> rows{
        {&empty.importButton(), &empty.backUpButton(), &empty.createButton()},
        {&header.importButton(), &header.backUpButton(), &header.createButton()}};
    for (const std::vector<QPushButton*>& row : rows) {
        row.front()->setFocus(Qt::TabFocusReason);
        for (std::size_t i = 0; i < row.size(); ++i) {
            SCOPED_TRACE(row[i]->text().toStdString());
            ASSERT_TRUE(row[i]->hasFocus());
            EXPECT_EQ(row[i]->focusPolicy(), Qt::TabFocus);
            for (std::size_t j = 0; j < row.size(); ++j)
                EXPECT_EQ(showsAccentRing(row[j]->grab().toImage(), row[j]->rect()), i == j) << j;
            if (i + 1 < row.size())
                QTest::keyClick(row[i], Qt::Key_Tab);
        }
        row.front()->clearFocus();
        EXPECT_FALSE(showsAccentRing(row.front()->grab().toImage(), row.front()->rect()));
        if (row.front() == &header.importButton())
            continue;
        QTest::keyClick(row[0], Qt::Key_Return);
        QTest::keyClick(row[1], Qt::Key_Space);
        QTest::keyClick(row[1], Qt::Key_Enter);
        EXPECT_EQ(imports, 1);
        EXPECT_EQ(backups, 2);
        vm().setSection(LibrarySection::home());
    }
    // A click presses without taking the focus.
    pane->controls().filterPicker().setFocus(Qt::TabFocusReason);
    QTest::mouseClick(&header.backUpButton(), Qt::LeftButton);
    EXPECT_EQ(backups, 3);
    EXPECT_TRUE(pane->controls().filterPicker().hasFocus());
    QTest::keyClick(&header.createButton(), Qt::Key_Return);
    EXPECT_EQ(vm().boards().size(), 1u);
}

TEST_F(LibraryBoardsViewTest, TitlesAndSpaceNamesStayPlainText)
{
    const QUuid odd = space(QStringLiteral("<b>Work</b> & <i>co</i>"));
    makeBoards(1, odd);
    show(ViewMode::list);
    vm().setSection(LibrarySection::space(odd));
    EXPECT_EQ(pane->header().titleLabel().textFormat(), Qt::PlainText);
    EXPECT_EQ(pane->header().titleLabel().text(), "<b>Work</b> & <i>co</i>");
    EXPECT_EQ(pane->model().data(pane->model().index(0), LibraryBoardsModel::SpaceNameRole).toString(),
              "<b>Work</b> & <i>co</i>");
    vm().setSearch(QStringLiteral("<img src=x>"));
    EXPECT_EQ(pane->emptyState().titleLabel().textFormat(), Qt::PlainText);

    LibraryBoardMenu menu(vm(), rows({0}));
    QMenu* move = nullptr;
    for (QAction* action : menu.actions())
        if (action->menu())
            move = action->menu();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->actions().last()->text(), "<b>Work</b> && <i>co</i>"); // "&" doubled: no mnemonic
}

TEST_F(LibraryBoardsViewTest, MissingFilesAndVanishedBoards)
{
    makeBoards(3);
    removeFiles(boards[1]);
    show(ViewMode::list);
    const auto subtitle = [this](int row) {
        return pane->model().data(pane->model().index(row), LibraryBoardsModel::SubtitleRole).toString();
    };
    EXPECT_EQ(subtitle(1), "Files missing. Use Remove from Library.");
    EXPECT_TRUE(subtitle(0).startsWith("Modified ")) << subtitle(0).toStdString();
    QTest::mouseDClick(&items(), Qt::LeftButton, {}, centre(1));
    EXPECT_EQ(vm().openBoardID(), std::nullopt);
    EXPECT_EQ(vm().errorMessage(), "The files for Board 2 are missing from disk.");

    // A menu built while the board existed, run after it left the library.
    LibraryBoardMenu menu(vm(), rows({2}));
    repository->deleteBoard(boards[2].id);
    for (QAction* action : menu.actions())
        if (action->text() == "Duplicate")
            action->trigger();
    EXPECT_EQ(vm().errorMessage(), "That item no longer exists.");

    vm().moveToTrash(rows({0}));
    vm().setSection(LibrarySection::trash());
    EXPECT_TRUE(subtitle(0).startsWith("Trashed ")) << subtitle(0).toStdString();
}

TEST_F(LibraryBoardsViewTest, TheMissingFilesHintFitsItsCard)
{
    makeBoards(3);
    removeFiles(boards[1]);
    show(ViewMode::grid, 720);
    const auto role = [this](int row, int role) {
        return pane->model().data(pane->model().index(row), role).toString();
    };
    EXPECT_EQ(role(0, LibraryBoardsModel::ShortSubtitleRole), ""); // only the hint has a shorter form
    const QString shorter = role(1, LibraryBoardsModel::ShortSubtitleRole);
    EXPECT_EQ(shorter, "Files missing");
    // The narrowest card's text beside its star holds the shorter hint whole.
    vm().setViewMode(ViewMode::grid);
    pane->resize(720, 700);
    QApplication::processEvents();
    const int textWidth = items().itemRect(1).width() - 2 * 8 - 24 - 8;
    const QFontMetrics caption(Typography::caption().font);
    EXPECT_LE(caption.horizontalAdvance(shorter), textWidth);
}

TEST(LibraryRowColumnsTest, ColumnsKeepTheirWidthsOnVeryWidePanes)
{
    const LibraryColumns both{true, true};
    for (const int width : {700, 900, 1400, 3000}) {
        const auto c = LibraryRowDelegate::rowColumns(QRect(0, 0, width, 60), both, 32);
        EXPECT_LE(c.text.width(), 640) << width;
        EXPECT_EQ(c.space.width(), 140) << width;
        EXPECT_EQ(c.lastOpened.width(), 120) << width;
        // Space and Last opened follow the name column, 16 apart.
        EXPECT_EQ(c.space.left(), c.text.right() + 1 + 16) << width;
        EXPECT_EQ(c.lastOpened.left(), c.space.right() + 1 + 16) << width;
        EXPECT_EQ(c.right.right(), width - 1 - 8) << width; // the buttons keep to the trailing edge
    }
    // Below the cap the name column takes all the room there is.
    const auto narrow = LibraryRowDelegate::rowColumns(QRect(0, 0, 900, 60), both, 32);
    EXPECT_EQ(narrow.lastOpened.right() + 1 + 16, narrow.right.left());
    const auto wide = LibraryRowDelegate::rowColumns(QRect(0, 0, 3000, 60), both, 32);
    EXPECT_EQ(wide.text.width(), 640);
}

// The header has no icon column; its Space and Last opened titles still stand
// over the rows' cells at every width, the capped ones included.
TEST(LibraryRowColumnsTest, TheHeaderColumnsStandOverTheRowColumns)
{
    for (const LibraryColumns columns :
         {LibraryColumns{true, true}, LibraryColumns{false, true}, LibraryColumns{true, false}}) {
        for (const int width : {700, 900, 1400, 3000}) {
            SCOPED_TRACE(width);
            const auto header = LibraryRowDelegate::rowColumns(QRect(0, 0, width, 32), columns, 0);
            const auto row = LibraryRowDelegate::rowColumns(QRect(0, 0, width, 32), columns, 32);
            EXPECT_EQ(header.space, row.space);
            EXPECT_EQ(header.lastOpened, row.lastOpened);
            EXPECT_EQ(header.text.left(), row.icon.left()); // Name stands over the icons
            EXPECT_EQ(header.text.right(), row.text.right());
        }
    }
}

TEST_F(LibraryBoardsViewTest, SpaceAndLastOpenedCells)
{
    const QUuid work = space(QStringLiteral("Work"));
    const BoardEntry inWork = make("In work", work);
    const BoardEntry lost = change(make("Lost"), [](BoardEntry& e) { e.spaceID = QUuid::createUuid(); });
    const BoardEntry outside = change(make("Outside"),
                                      [](BoardEntry& e) { e.lastOpenedAt = QDateTime::currentDateTime().addDays(-1); });
    show(ViewMode::list);
    const auto cell = [this](const BoardEntry& board, int role) {
        return pane->model().data(pane->model().index(pane->model().rowOf(board.id)), role).toString();
    };
    EXPECT_EQ(cell(inWork, LibraryBoardsModel::SpaceNameRole), "Work");
    EXPECT_EQ(cell(lost, LibraryBoardsModel::SpaceNameRole), "");
    EXPECT_EQ(cell(outside, LibraryBoardsModel::SpaceNameRole), "");
    EXPECT_EQ(cell(inWork, LibraryBoardsModel::LastOpenedRole), "Never");
    EXPECT_NE(cell(outside, LibraryBoardsModel::LastOpenedRole), "Never");
}

// The frames narrow, never below their titles, so that the three tiles stay
// whole in view down to the pane beside the sidebar in the smallest window.
TEST(LibraryStartPanelTest, TheFramesNarrowUntilTheTilesFit)
{
    const std::vector<int> titles{80, 90, 124};
    const struct {
        int row, frame;
    } cases[] = {
        {10000, 160},             // room to spare
        {48 + 32 + 3 * 160, 160}, // just room for the widest frames
        {48 + 32 + 3 * 160 - 1, 159},
        {48 + 32 + 100 + 100 + 124, 100}, // the third tile keeps its title's width
        {48 + 32 + 96 + 96 + 124, 96},
        {48 + 32 + 96 + 96 + 124 - 1, 96}, // narrower still: the row scrolls
        {0, 96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(LibraryStartPanel::frameWidthFor(c.row, titles), c.frame);
    }
}

TEST_F(LibraryBoardsViewTest, TheStartTilesStayWholeBesideTheSidebarOfTheSmallestWindow)
{
    makeBoards(1);
    // The pane in a 720 x 480 window whose sidebar has its usual width.
    show(ViewMode::grid, 720 - 250 - 6);
    QScrollArea& row = pane->startPanel().tileRow();
    EXPECT_EQ(row.horizontalScrollBar()->maximum(), 0);
    for (const LibraryStartTile* tile : pane->startPanel().tiles()) {
        SCOPED_TRACE(tile->text().toStdString());
        const QRect shown(tile->mapTo(row.viewport(), QPoint(0, 0)), tile->size());
        EXPECT_TRUE(row.viewport()->rect().contains(shown)) << "the tile is cut off";
        EXPECT_GE(tile->width(), tile->titleWidth());
        EXPECT_LT(tile->frameWidth(), LibraryStartTile::widestFrame);
    }
}

TEST_F(LibraryBoardsViewTest, StartPanelTilesRunTheirActions)
{
    makeBoards(1);
    show(ViewMode::grid, 400);
    const auto tiles = pane->startPanel().findChildren<LibraryStartTile*>();
    ASSERT_EQ(tiles.size(), 3);
    QStringList titles;
    for (auto* tile : tiles)
        titles << tile->text();
    EXPECT_EQ(titles, (QStringList{"Blank board", "Import board", "Back Up from Miro"}));
    // Narrower than the three tiles: the row scrolls sideways without a bar.
    QScrollArea& row = pane->startPanel().tileRow();
    EXPECT_EQ(row.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_GT(row.horizontalScrollBar()->maximum(), 0);
    // A vertical wheel moves the row sideways until its end, then goes on to
    // the pane.
    const auto wheel = [&row](int dy) {
        const QPointF at(row.viewport()->rect().center());
        QWheelEvent event(at, row.viewport()->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(row.viewport(), &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(wheel(-120));
    EXPECT_GT(row.horizontalScrollBar()->value(), 0);
    for (int i = 0; i < 20; ++i)
        wheel(-120);
    EXPECT_EQ(row.horizontalScrollBar()->value(), row.horizontalScrollBar()->maximum());
    EXPECT_FALSE(wheel(-120));
    EXPECT_TRUE(wheel(120));
    EXPECT_LT(row.horizontalScrollBar()->value(), row.horizontalScrollBar()->maximum());
    tiles[1]->click();
    tiles[2]->click();
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(backups, 1);
    tiles[0]->click();
    EXPECT_EQ(vm().boards().size(), 2u);
    ASSERT_TRUE(vm().openBoardID().has_value());
    EXPECT_EQ(vm().board(*vm().openBoardID())->title, "Untitled board");
}

// The tiles are stops of the Tab chain, the row that holds them is none; the
// tile with the keyboard shows the accent ring on its frame, and Return, Enter
// or Space presses it.
TEST_F(LibraryBoardsViewTest, StartTilesTakeTheKeyboardWithTheAccentRing)
{
    makeBoards(1);
    show(ViewMode::grid, 900);
    const auto tiles = pane->startPanel().findChildren<LibraryStartTile*>();
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_EQ(pane->startPanel().tileRow().focusPolicy(), Qt::NoFocus);
    const QRect frame(0, 0, 160, 100);
    tiles[0]->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tiles[0]->hasFocus());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(tiles[i]->text().toStdString());
        ASSERT_TRUE(tiles[i]->hasFocus());
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(showsAccentRing(tiles[j]->grab().toImage(), frame), i == j);
        if (i < 2)
            QTest::keyClick(tiles[i], Qt::Key_Tab);
    }
    QTest::keyClick(tiles[2], Qt::Key_Return);
    EXPECT_EQ(backups, 1);
    QTest::keyClick(tiles[2], Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(tiles[1]->hasFocus());
    QTest::keyClick(tiles[1], Qt::Key_Enter);
    QTest::keyClick(tiles[1], Qt::Key_Space);
    EXPECT_EQ(imports, 2);
}

// The widths the boards pane gets beside the sidebar in the smallest main
// window: each header button keeps its ideal size and lies inside the pane,
// and each start tile keeps its size and can be scrolled fully into view.
TEST_F(LibraryBoardsViewTest, NarrowPaneKeepsButtonsAndTilesWhole)
{
    makeBoards(2);
    for (const int width : {470, 420}) {
        SCOPED_TRACE(width);
        show(ViewMode::grid, width);
        LibraryPaneHeader& header = pane->header();
        const QRect bounds = pane->rect();
        for (QPushButton* button : {&header.importButton(), &header.backUpButton(), &header.createButton()}) {
            SCOPED_TRACE(button->text().toStdString());
            const QRect box(button->mapTo(pane.get(), QPoint(0, 0)), button->size());
            EXPECT_GE(button->width(), button->sizeHint().width());
            EXPECT_TRUE(bounds.contains(box)) << box.x() << "," << box.width() << " in " << bounds.width();
        }
        EXPECT_TRUE(header.titleLabel().geometry().right() < header.width());
        QScrollArea& row = pane->startPanel().tileRow();
        for (LibraryStartTile* tile : pane->startPanel().findChildren<LibraryStartTile*>()) {
            SCOPED_TRACE(tile->text().toStdString());
            EXPECT_GE(tile->width(), tile->sizeHint().width());
            EXPECT_GE(tile->height(), tile->sizeHint().height());
            row.ensureWidgetVisible(tile, 0, 0);
            const QRect box(tile->mapTo(pane.get(), QPoint(0, 0)), tile->size());
            const QRect shown(row.viewport()->mapTo(pane.get(), QPoint(0, 0)), row.viewport()->size());
            EXPECT_TRUE(shown.contains(box))
                << box.x() << "," << box.width() << " in " << shown.x() << "," << shown.width();
            EXPECT_TRUE(bounds.contains(shown));
        }
    }
}

TEST_F(LibraryBoardsViewTest, ANewSearchShowsItsResultsFromTheTop)
{
    makeBoards(60);
    for (const ViewMode mode : {ViewMode::list, ViewMode::grid}) {
        SCOPED_TRACE(mode == ViewMode::list ? "list" : "grid");
        show(mode);
        QScrollBar* bar = pane->scrollArea().verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        bar->setValue(bar->maximum());
        // Every query, narrowing or widening, starts at the first match and the header.
        for (const char* query : {"Board 1", "Board", "Board 5"}) {
            vm().setSearch(QString::fromUtf8(query));
            QApplication::processEvents();
            EXPECT_EQ(bar->value(), 0) << query;
            bar->setValue(bar->maximum());
        }
        vm().setSearch(QString());
    }
}

// The dates relative to now keep up with the time while the pane sits idle:
// a tick a minute, while the pane shows, repaints the rows in view with the
// texts of the new moment.
TEST_F(LibraryBoardsViewTest, RelativeDatesReadAnewAsTimePasses)
{
    const BoardEntry board = make(QStringLiteral("Idle"));
    const QDateTime trashed = QDateTime::currentDateTimeUtc();
    change(board, [&](BoardEntry& e) { e.trashedAt = trashed; });
    vm().setSection(LibrarySection::trash());
    ASSERT_NO_FATAL_FAILURE(show(ViewMode::list));
    QDateTime now = trashed.addSecs(1);
    pane->model().setClock([&] { return now; });
    const QModelIndex row = pane->model().index(0);
    EXPECT_EQ(row.data(LibraryBoardsModel::SubtitleRole).toString(), QStringLiteral("Trashed 1 second ago"));

    QTimer& ticks = pane->relativeDateTimer();
    EXPECT_TRUE(ticks.isActive());
    EXPECT_EQ(ticks.intervalAsDuration(), std::chrono::minutes(1));
    // The clock moves on; the next tick comes at once instead of in a minute.
    now = trashed.addSecs(65);
    int paints = 0;
    PaintCounter counter(items(), paints);
    QSignalSpy changed(&pane->model(), &QAbstractItemModel::dataChanged);
    ticks.setInterval(0);
    ASSERT_TRUE(changed.wait(5000)) << "no tick came";
    EXPECT_TRUE(changed.front().at(2).value<QList<int>>().contains(LibraryBoardsModel::SubtitleRole));
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints > 0; }, 5000)) << "the rows in view were not repainted";
    EXPECT_EQ(row.data(LibraryBoardsModel::SubtitleRole).toString(), QStringLiteral("Trashed 1 minute ago"));

    // Hidden, the pane does not tick.
    pane->hide();
    EXPECT_FALSE(ticks.isActive());
    pane->show();
    EXPECT_TRUE(ticks.isActive());
}
