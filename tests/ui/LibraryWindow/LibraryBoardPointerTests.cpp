// The boards pane under the pointer: clicks that select as a file manager
// does, double clicks, drags, menus and the shape that takes a press.
#include "LibraryBoardsViewFixture.h"

using namespace zuvo;
using namespace zuvo::test;

TEST_F(LibraryBoardsViewTest, ClicksSelectAsAFileManagerDoes)
{
    makeBoards(5);
    for (ViewMode mode : {ViewMode::grid, ViewMode::list}) {
        show(mode);
        vm().setSelectionState({});
        click(1);
        EXPECT_EQ(selected(), rows({1}));
        click(3, Qt::ControlModifier);
        EXPECT_EQ(selected(), rows({1, 3}));
        click(1, Qt::ControlModifier);
        EXPECT_EQ(selected(), rows({3}));
        // The last Ctrl-click made board 1 the anchor, though it is no longer selected.
        click(0, Qt::ShiftModifier);
        EXPECT_EQ(selected(), rows({0, 1}));
        // Shift beats Ctrl: a range again, from the same anchor.
        click(4, Qt::ShiftModifier | Qt::ControlModifier);
        EXPECT_EQ(selected(), rows({1, 2, 3, 4}));
        click(2);
        EXPECT_EQ(selected(), rows({2}));
        // A click took the focus without the keyboard ring.
        EXPECT_TRUE(items().hasFocus());
        EXPECT_TRUE(pane->focusedByPointer());
        EXPECT_FALSE(items().keyboardFocusFlag());
    }
}

TEST_F(LibraryBoardsViewTest, DoubleClickOpensAndTrashedBoardsStayClosed)
{
    makeBoards(2);
    show(ViewMode::grid);
    // The first click of a double click selects as a single click does.
    click(1);
    QTest::mouseDClick(&items(), Qt::LeftButton, {}, centre(1));
    EXPECT_EQ(vm().openBoardID(), boards[1].id);
    EXPECT_EQ(selected(), rows({1}));
    vm().closeBoard();

    vm().moveToTrash(rows({0}));
    vm().setSection(LibrarySection::trash());
    QApplication::processEvents();
    QTest::mouseDClick(&items(), Qt::LeftButton, {}, centre(0));
    EXPECT_EQ(vm().openBoardID(), std::nullopt);
}

TEST_F(LibraryBoardsViewTest, DraggingCarriesTheSelectionOrTheBoardAlone)
{
    makeBoards(4);
    show(ViewMode::grid);
    vm().setSelectionState({rows({0, 1, 2}), std::nullopt, std::nullopt});
    std::unique_ptr<QMimeData> data(pane->interaction().dragData(boards[1].id));
    EXPECT_EQ(data->text(), encodeBoardIDPayload(rows({0, 1, 2})));
    EXPECT_EQ(data->text().count(u'\n'), 2);
    EXPECT_EQ(data->text(), data->text().toUpper());
    data.reset(pane->interaction().dragData(boards[3].id));
    EXPECT_EQ(data->text(), encodeBoardIDPayload(rows({3})));
    EXPECT_EQ(selected(), rows({0, 1, 2}));
}

TEST_F(LibraryBoardsViewTest, SecondaryClickOnAnUnselectedBoardShowsItsMenuAlone)
{
    makeBoards(3);
    for (ViewMode mode : {ViewMode::grid, ViewMode::list}) {
        show(mode);
        vm().setSelectionState({rows({0, 1}), std::nullopt, std::nullopt});
        QContextMenuEvent unselected(QContextMenuEvent::Mouse, centre(2), items().mapToGlobal(centre(2)));
        QApplication::sendEvent(&items(), &unselected);
        ASSERT_NE(pane->interaction().shownMenu(), nullptr);
        EXPECT_EQ(pane->interaction().shownMenu()->ids(), rows({2}));
        EXPECT_EQ(selected(), rows({0, 1}));
        QContextMenuEvent inside(QContextMenuEvent::Mouse, centre(1), items().mapToGlobal(centre(1)));
        QApplication::sendEvent(&items(), &inside);
        EXPECT_EQ(pane->interaction().shownMenu()->ids(), rows({0, 1}));
        pane->interaction().shownMenu()->close();
    }
}

TEST_F(LibraryBoardsViewTest, MoreActionsAndStarActOnTheirRowAlone)
{
    makeBoards(3);
    show(ViewMode::list);
    vm().setSelectionState({rows({0, 1}), std::nullopt, std::nullopt});
    auto& list = pane->listView();
    QTest::mouseClick(&list, Qt::LeftButton, {}, list.moreButtonRect(1).center());
    ASSERT_NE(pane->interaction().shownMenu(), nullptr);
    EXPECT_EQ(pane->interaction().shownMenu()->ids(), rows({1}));
    pane->interaction().shownMenu()->close();
    QTest::mouseClick(&list, Qt::LeftButton, {}, list.starButtonRect(1).center());
    EXPECT_TRUE(vm().board(boards[1].id)->isStarred);
    EXPECT_FALSE(vm().board(boards[0].id)->isStarred);
    EXPECT_EQ(selected(), rows({0, 1}));
}

TEST_F(LibraryBoardsViewTest, ClickOnEmptySpaceClearsTheSelectionOnly)
{
    makeBoards(2);
    show(ViewMode::grid);
    click(0);
    const bool pointer = pane->focusedByPointer();
    QWidget* content = pane->scrollArea().widget();
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(content->width() / 2, content->height() - 5));
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_TRUE(items().hasFocus());
    EXPECT_EQ(pane->focusedByPointer(), pointer);
}

TEST_F(LibraryBoardsViewTest, TheDragImageIsASmallPlateWithTheBoard)
{
    makeBoards(1);
    const QPixmap one = LibraryDragImage::make(boards[0].id, "Board 1", 1, 1.0);
    EXPECT_EQ(one.height(), LibraryDragImage::height);
    EXPECT_LT(one.width(), LibraryDragImage::maximumWidth);
    const QPixmap long_ = LibraryDragImage::make(boards[0].id, QString(200, 'W'), 1, 2.0);
    EXPECT_EQ(long_.deviceIndependentSize().toSize(), QSize(LibraryDragImage::maximumWidth, LibraryDragImage::height));
    // Transparent beyond its rounded corners, so it reads as a plate, not a card.
    EXPECT_EQ(one.toImage().pixelColor(0, 0).alpha(), 0);
    EXPECT_GT(one.toImage().pixelColor(one.width() / 2, one.height() / 2).alpha(), 200);
}

// A title that fits the plate shows whole, whatever fraction of a pixel its
// letters add up to; a longer one is cut with an ellipsis; several boards show their count.
TEST_F(LibraryBoardsViewTest, TheDragImageShowsAShortTitleWhole)
{
    for (const char* title : {"Groceries plan", "Board 1", "Kitchen", "W", "ill", "Sprint 12 retro", "Ärger & Straße"})
        EXPECT_EQ(LibraryDragImage::shownText(QString::fromUtf8(title), 1).toStdString(), title);
    const QString cut = LibraryDragImage::shownText(QString(200, 'W'), 1);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_LT(cut.size(), 200);
    EXPECT_EQ(LibraryDragImage::shownText(QStringLiteral("Board 1"), 3), QStringLiteral("3 boards"));
}

TEST_F(LibraryBoardsViewTest, TheHitShapeIsTheRoundedCard)
{
    makeBoards(2);
    show(ViewMode::grid);
    const QRect card = items().itemRect(0);
    EXPECT_EQ(items().rowAt(card.center()), 0);
    EXPECT_EQ(items().rowAt(card.topLeft()), -1);               // the rounded-off corner
    EXPECT_EQ(items().rowAt(card.topLeft() + QPoint(8, 0)), 0); // the top edge past the corner
    EXPECT_EQ(items().rowAt(card.bottomRight() - QPoint(1, 1)), -1);
    EXPECT_EQ(items().rowAt(card.topRight() + QPoint(8, 40)), -1); // the gap between cards
}

TEST_F(LibraryBoardsViewTest, AMenuOverTheBoardsKeepsThePointerFocus)
{
    makeBoards(2);
    show(ViewMode::grid);
    click(0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, centre(1), items().mapToGlobal(centre(1)));
    QApplication::sendEvent(&items(), &event);
    ASSERT_NE(pane->interaction().shownMenu(), nullptr);
    QApplication::processEvents();
    pane->interaction().shownMenu()->close();
    QApplication::processEvents();
    EXPECT_TRUE(pane->focusedByPointer());
    EXPECT_FALSE(items().keyboardFocusFlag());
}
