#include "AppTestFixture.h"

#include "core/Document/BoardDocument.h"

#include "support/BoardBuilders.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMenuBar>

using namespace zuvo;
using namespace zuvo::test;

TEST_F(AppTest, MainWindowHasTitleMinimumSizeAndTheFourMenus)
{
    EXPECT_EQ(main->windowTitle(), library().sectionTitle()); // the library shows Home
    EXPECT_EQ(main->minimumSize(), QSize(720, 480));
    QStringList menus;
    for (QAction* a : main->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&View", "&Help"}));
}

TEST_F(AppTest, TheWordmarkShowsWithTheLibraryOnly)
{
    main->show();
    EXPECT_TRUE(main->wordmarkBar().isVisible());
    library().createBoard();
    EXPECT_FALSE(main->wordmarkBar().isVisible());
    library().closeBoard();
    EXPECT_TRUE(main->wordmarkBar().isVisible());
}

TEST_F(AppTest, ClosingTheWindowSavesTheOpenBoardFirst)
{
    library().createBoard();
    ASSERT_TRUE(library().openBoardID());
    const QUuid id = *library().openBoardID();
    QSignalSpy closed(main.get(), &MainWindow::closed);
    main->show();
    main->close();
    QTest::qWait(50);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(library().openBoardID());
    EXPECT_TRUE(store->exists(id));
}

// The bundle folder replaced by a file, so the board's save fails for anyone.
TEST_F(AppTest, ClosingWithABoardThatCannotBeSavedAsksFirst)
{
    openUnsavableBoard();

    QSignalSpy closed(main.get(), &MainWindow::closed);
    main->show();
    main->close();
    QTest::qWait(50);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(main->isVisible());
    QMessageBox* question = main->rootView().saveFailureAlert();
    ASSERT_NE(question, nullptr);
    QAbstractButton* discard = nullptr;
    for (QAbstractButton* b : question->buttons())
        if (b->text() == "Discard")
            discard = b;
    ASSERT_NE(discard, nullptr);
    discard->click();
    QTest::qWait(50);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(library().openBoardID());
}
