// Dragging a board onto a space with the real pointer, with and without a
// window manager: the space row under the pointer lights up while it would
// take the drop, and the drop moves the board. A screenshot of the drag in
// flight is written for a look.
#include "ui/LibraryWindow/Items/LibraryItemsView.h"
#include "ui/LibraryWindow/LibraryBoardsView.h"
#include "ui/LibraryWindow/LibrarySidebarView.h"
#include "ui/LibraryWindow/Sidebar/LibrarySectionsList.h"
#include "ui/Style/BundledFonts.h"

#include "support/DesktopSession.h"
#include "support/EventWait.h"
#include "ui/LibraryWindow/LibraryWindowFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// The folder lies beside the test program and is made on demand; mkpath() also succeeds if it
// exists already.
QString screenshotPath(const QString& name)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screenshots/library"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(name + QStringLiteral(".png"));
}

// Gives "x y", such as "112 86", which the caller splits at the blank into two separate arguments
// for xdotool.
QString point(QPoint p) { return QString::number(p.x()) + QLatin1Char(' ') + QString::number(p.y()); }

class LibraryDragTest : public ::testing::TestWithParam<WindowManager>, public LibraryWindowFixture {};

} // namespace

TEST_P(LibraryDragTest, ABoardDraggedOntoASpaceLightsTheRowAndMovesThere)
{
    // Declared first, so the desktop session is still there when the window is destroyed at the
    // end of the test.
    WindowManagerSession desktop(GetParam());
    ASSERT_TRUE(desktop.isReady()) << "openbox did not start";
    registerBundledFonts();
    const QUuid kitchen = space(QStringLiteral("Kitchen"));
    space(QStringLiteral("Garden"));
    const BoardEntry board = make(QStringLiteral("Groceries plan"));
    reload();
    vm().setViewMode(LibraryViewModel::ViewMode::grid);

    // The splitter owns both panes as their parent, so they are created with new and never deleted
    // here.
    QSplitter window;
    auto* sidebar = new LibrarySidebarView(vm(), &window, QStringLiteral("main"), &settings);
    auto* pane = new LibraryBoardsView(
        vm(), [] {}, [] {}, &window);
    window.addWidget(sidebar);
    window.addWidget(pane);
    window.setSizes({250, 750});
    window.resize(1000, 640);
    window.move(100, 80);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(300); // the window manager has framed it and the layout settled

    LibrarySectionsList& list = sidebar->sectionsList();
    LibraryItemsView& items = *pane->shownItemsView();
    // Both points are in screen coordinates, as xdotool needs, and are taken only now because
    // framing by a window manager can move the window's content.
    const QPoint from = items.mapToGlobal(items.itemRect(0).center());
    const QPoint to = list.mapToGlobal(list.rowRect(list.indexOf(LibrarySection::space(kitchen))).center());

    // Watched from inside the drag's own event loop.
    bool lit = false;
    bool shot = false;
    QTimer watch;
    watch.setInterval(20);
    // A drag runs an event loop of its own, in which timers keep firing. That lets this look at
    // the highlight while the button is still down.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (list.dropTarget() != kitchen)
            return;
        lit = true;
        if (!shot) {
            shot = true;
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                screenshotPath("drag-onto-space-" + QString::fromStdString(windowManagerName(GetParam()))));
        }
    });
    watch.start();

    QProcess pointer;
    // Moves 12 + 6 = 18 pixels from the press, beyond Qt's usual drag start distance of 10, so the
    // press turns into a drag.
    const QPoint start = from + QPoint(12, 6);
    const QPoint halfway = (from + to) / 2;
    // Runs as a separate process, so this one stays free to handle the pointer events. The pauses,
    // about 1.9 seconds in all, give each step time to arrive, and the last small move stays near
    // the row's centre before the release.
    pointer.start(QStringLiteral("xdotool"),
                  QStringList{"mousemove"} + point(from).split(' ') + QStringList{"sleep", "0.2", "mousedown", "1"}
                      + QStringList{"mousemove"} + point(start).split(' ') + QStringList{"sleep", "0.3", "mousemove"}
                      + point(halfway).split(' ') + QStringList{"sleep", "0.3", "mousemove"} + point(to).split(' ')
                      + QStringList{"sleep", "0.3", "mousemove"} + point(to + QPoint(2, 1)).split(' ')
                      + QStringList{"sleep", "0.8", "mouseup", "1"});
    ASSERT_TRUE(pointer.waitForStarted(5000)) << "needs xdotool";
    // Waits for both conditions, as xdotool may exit before the drop has been handled. The checks
    // below tell which part failed.
    waitUntil([&] { return pointer.state() == QProcess::NotRunning && vm().board(board.id)->spaceID == kitchen; });
    watch.stop();

    EXPECT_EQ(pointer.exitCode(), 0);
    EXPECT_TRUE(lit) << "the space row never lit up under the drag";
    EXPECT_EQ(vm().board(board.id)->spaceID, kitchen);
    EXPECT_EQ(list.dropTarget(), std::nullopt); // the light goes out with the drop
}

// Runs the test once without a window manager and once under openbox; the same names mark the test
// cases and their screenshots.
INSTANTIATE_TEST_SUITE_P(Desktops, LibraryDragTest, ::testing::Values(WindowManager::none, WindowManager::openbox),
                         [](const auto& info) { return windowManagerName(info.param); });
