#include "AppTestFixture.h"

#include <QMenuBar>

using namespace zuvo;
using namespace zuvo::test;

TEST_F(AppTest, MainWindowHasTitleMinimumSizeAndTheFourMenus)
{
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Zuvo"));
    EXPECT_EQ(main->minimumSize(), QSize(720, 480));
    QStringList menus;
    for (QAction* a : main->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&View", "&Help"}));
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
