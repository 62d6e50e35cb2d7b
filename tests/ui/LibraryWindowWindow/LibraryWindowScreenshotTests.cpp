// The library window in a real X window: a library of 40 boards in three
// spaces shown as the main window shows it (sidebar and boards pane side by
// side), with screenshots written for a look at Home as a grid, a space as a
// list at two widths, the Trash and a search without results.
#include "ui/Style/BundledFonts.h"
#include "ui/LibraryWindow/Items/LibraryBoardsModel.h"
#include "ui/LibraryWindow/LibraryBoardsView.h"
#include "ui/LibraryWindow/Pane/LibraryEmptyState.h"
#include "ui/LibraryWindow/Pane/LibraryPaneHeader.h"
#include "ui/LibraryWindow/Items/LibraryGridView.h"
#include "ui/LibraryWindow/Items/LibraryListView.h"
#include "ui/LibraryWindow/Sidebar/LibrarySectionsList.h"
#include "ui/LibraryWindow/LibrarySidebarView.h"

#include "support/EventWait.h"
#include "ui/LibraryWindow/LibraryWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;
using ViewMode = LibraryViewModel::ViewMode;

namespace {

// Screenshots go to the folder in ZUVO_SCREENSHOT_DIR, or to library-screenshots under the working
// directory when it is unset. The folder is made on each call, so a test can save without
// preparing it.
QString screenshotDir()
{
    const QString dir = qEnvironmentVariable("ZUVO_SCREENSHOT_DIR", QDir::currentPath() + "/library-screenshots");
    QDir().mkpath(dir);
    return dir;
}

// googletest makes a new object for each test, so every test starts from its own library, window
// and view model state. SetUp fills the library first and builds the views over it afterwards.
class LibraryWindowTest : public ::testing::Test, public LibraryWindowFixture {
protected:
    // Ids in the order of the names in SetUp, so spaces[0] is Product & Design.
    QUuid spaces[3];
    // Owns the sidebar and the pane as Qt children, so the two raw pointers below are valid only
    // while it lives. As a member it is destroyed before the LibraryWindowFixture base.
    std::unique_ptr<QSplitter> window;
    LibrarySidebarView* sidebar = nullptr;
    LibraryBoardsView* pane = nullptr;

    void SetUp() override
    {
        registerBundledFonts();
        // The angle brackets in the last name make it visible in a screenshot if a label reads
        // names as markup.
        const char* names[] = {"Product & Design", "Marketing", "Research <notes>"};
        for (int i = 0; i < 3; ++i)
            spaces[i] = space(QString::fromUtf8(names[i]));
        const char* titles[] = {"Roadmap",    "Retro",     "Sprint plan", "User journeys", "Launch checklist",
                                "Brainstorm", "Org chart", "Kanban",      "OKRs",          "Wireframes"};
        // The index alone decides each board's title, space, star and dates, so the counts in the
        // tests can be worked out. For example i = 5 gives "Brainstorm 6" in spaces[2], starred.
        for (int i = 0; i < 40; ++i) {
            std::optional<QUuid> in;
            // Every fourth board (3, 7, up to 39) stays outside the spaces: ten boards without
            // one, thirty with one.
            if (i % 4 != 3)
                in = spaces[i % 3];
            BoardEntry board = make(QStringLiteral("%1 %2").arg(QString::fromUtf8(titles[i % 10])).arg(i + 1), in,
                                    i % 9);
            board = change(board, [i](BoardEntry& e) {
                e.isStarred = i % 5 == 0;
                // Board 0 was opened one hour ago and board 39 forty hours ago, so the opened
                // boards have distinct times in a known order.
                if (i % 3 == 0)
                    e.lastOpenedAt = QDateTime::currentDateTime().addSecs(-3600 * (i + 1));
                // Boards 34 to 39 go to the trash, which gives the 6 and the 34 that the tests
                // expect. The space must be copied to previousSpaceID before it is reset, or it
                // would be lost.
                if (i >= 34) {
                    e.previousSpaceID = e.spaceID;
                    e.spaceID.reset();
                    e.trashedAt = QDateTime::currentDateTime().addSecs(-3600 * (i - 33));
                }
            });
            // One board in Home (7) and one in the trash (36) lose their files, so both places
            // show such a board.
            if (i == 7 || i == 36)
                removeFiles(board);
        }
        reload();
        window = std::make_unique<QSplitter>();
        sidebar = new LibrarySidebarView(vm(), window.get(), QStringLiteral("main"), &settings);
        pane = new LibraryBoardsView(
            vm(), [] {}, [] {}, window.get());
        window->addWidget(sidebar);
        window->addWidget(pane);
        // Index 1 is the pane, added second: it takes the extra width when the window grows.
        window->setStretchFactor(1, 1);
        window->setSizes({250, 950});
        window->resize(1200, 800);
        window->show();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Keeps the sidebar's share at 250 and gives the rest to the pane, so a test chooses the
    // pane's width through the window's: 760 leaves it about 510.
    void resizeTo(int width)
    {
        window->resize(width, 800);
        window->setSizes({250, width - 250});
        drainEvents(); // the layout requests the resize posted
    }
    // Pending events run first so that the picture shows the state the test has just set. A failed
    // save is reported without ending the test.
    QImage shoot(const QString& name)
    {
        drainEvents();
        const QImage image = window->grab().toImage();
        EXPECT_TRUE(image.save(screenshotDir() + "/" + name + ".png")) << name.toStdString();
        return image;
    }
};

} // namespace

TEST_F(LibraryWindowTest, HomeAsAGrid)
{
    vm().setViewMode(ViewMode::grid);
    // Selects the second board so that the screenshot also shows a selected tile.
    vm().click(vm().shownBoards()[1].id, LibrarySelection::Mode::replace);
    const QImage image = shoot("home-grid");
    // The image is measured in device pixels and the window in logical ones: at a ratio of 2 the
    // 1200 wide window gives 2400.
    EXPECT_EQ(image.width(), window->width() * image.devicePixelRatio());
    EXPECT_EQ(pane->shownItemsView(), &pane->gridView());
    EXPECT_EQ(pane->gridView().columnCount(), libraryGridColumnCount(pane->contentWidth()));
    // The line above would also hold for a single column, so this sets a floor for the default
    // width.
    EXPECT_GE(pane->gridView().columnCount(), 3);
    EXPECT_EQ(pane->model().rowCount(), 34);
}

TEST_F(LibraryWindowTest, ASpaceAsAListAtTwoWidths)
{
    vm().setViewMode(ViewMode::list);
    vm().setSection(LibrarySection::space(spaces[0]));
    resizeTo(1200);
    shoot("space-list-wide");
    EXPECT_TRUE(pane->listView().columns().showsSpace);
    EXPECT_TRUE(pane->listView().columns().showsLastOpened);
    resizeTo(760);
    shoot("space-list-narrow");
    // 760 less the sidebar's 250 leaves about 510, just under the 520 checked here, and at that
    // width both optional columns must go.
    EXPECT_LT(pane->contentWidth(), 520);
    EXPECT_FALSE(pane->listView().columns().showsSpace);
    EXPECT_FALSE(pane->listView().columns().showsLastOpened);

    // Keyboard focus after an arrow key: the accent ring on the selected row.
    resizeTo(1000);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    LibraryListView& list = pane->listView();
    // The click puts focus and selection on the first row, and only the Down key after it makes
    // the focus a keyboard one.
    QTest::mouseClick(&list, Qt::LeftButton, {}, list.itemRect(0).center());
    QTest::keyClick(&list, Qt::Key_Down);
    shoot("space-list-keyboard");
    EXPECT_TRUE(list.keyboardFocusFlag());
}

TEST_F(LibraryWindowTest, TrashAndAnEmptySearch)
{
    vm().setViewMode(ViewMode::grid);
    vm().setSection(LibrarySection::trash());
    shoot("trash");
    EXPECT_EQ(pane->model().rowCount(), 6);
    const int trashRow = sidebar->sectionsList().indexOf(LibrarySection::trash());
    // The sidebar's count must agree with the rows the pane shows for the same section.
    EXPECT_EQ(sidebar->sectionsList().rows()[static_cast<size_t>(trashRow)].count, 6);

    vm().setSection(LibrarySection::home());
    // No title or space name made in SetUp contains this word, so the search leaves the pane
    // without an items view.
    vm().setSearch(QStringLiteral("zebra"));
    shoot("empty-search");
    EXPECT_EQ(pane->shownItemsView(), nullptr);
    EXPECT_FALSE(pane->emptyState().isHidden());
}

// The smallest main window leaves the pane about 470 points: the header's
// buttons move under the title whole, and the start tiles keep their size.
TEST_F(LibraryWindowTest, HomeInTheSmallestWindow)
{
    resizeTo(720);
    QApplication::processEvents();
    const QImage image = pane->grab().toImage();
    EXPECT_TRUE(image.save(screenshotDir() + "/home-smallest.png"));
    LibraryPaneHeader& header = pane->header();
    EXPECT_FALSE(header.isSideBySide());
    // At least its hinted width means a button's text is not cut, and its rectangle, mapped to the
    // pane's coordinates, must lie wholly inside.
    for (QPushButton* button : {&header.importButton(), &header.backUpButton(), &header.createButton()}) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_GE(button->width(), button->sizeHint().width());
        EXPECT_TRUE(pane->rect().contains(QRect(button->mapTo(pane, QPoint(0, 0)), button->size())));
    }
}
