// Where the application's windows open on a real X display, with and without a
// window manager: the main window comes back where the user left it after a
// restart, and the backup window opens over the main window, inside the screen.
#include "AppLaunch.h"
#include "support/DesktopSession.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace zuvo::test;

namespace {

class AppWindowPlacementTest : public ::testing::TestWithParam<WindowManager> {
protected:
    TempDir dir;

    std::unique_ptr<QProcess> launch() { return launchApplication(dir); }
    // Marks the backup window as seen, so a start shows the main window alone.
    void skipFirstLaunch()
    {
        QDir().mkpath(dir.file("config/Zuvo"));
        QFile file(dir.file("config/Zuvo/Zuvo.conf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nonboardingSeen=true\n");
    }
    // A click into the window's blank lower right, so the real key reaches it.
    void quit(QProcess& process, const QString& window)
    {
        if (const auto rect = windowGeometry(window)) {
            const QPoint blank = rect->bottomRight() - QPoint(40, 30);
            xdotool({"mousemove", QString::number(blank.x()), QString::number(blank.y()), "click", "1"});
        }
        runEventsFor(200); // the other process shows nothing when the click has focused it
        xdotool({"key", "ctrl+q"});
        if (!process.waitForFinished(15000))
            process.kill();
    }
    void screenshot(const QString& name)
    {
        runEventsFor(300); // for people to look at: the other process tells nothing of its painting
        const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath("screenshots/app");
        QDir().mkpath(folder);
        const QString suffix = QString::fromStdString(windowManagerName(GetParam()));
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name + "-" + suffix + ".png"));
    }
    // The geometry once it has stopped changing (the window manager may still place it).
    std::optional<QRect> settledGeometry(const QString& window)
    {
        std::optional<QRect> last;
        for (int i = 0; i < 40; ++i) {
            const auto now = windowGeometry(window);
            if (now && last && *now == *last)
                return now;
            last = now;
            QTest::qWait(100);
        }
        return last;
    }
};

} // namespace

TEST_P(AppWindowPlacementTest, TheMainWindowComesBackWhereItWasAfterARestart)
{
    WindowManagerSession desktop(GetParam());
    ASSERT_TRUE(desktop.isReady()) << "openbox did not start";
    skipFirstLaunch();
    auto app = launch();
    const auto main = findWindow("Boards");
    ASSERT_TRUE(main) << "the main window did not open";
    ASSERT_TRUE(settledGeometry(*main));
    // The user moves and resizes it.
    xdotool({"windowsize", "--sync", *main, "900", "600"});
    xdotool({"windowmove", "--sync", *main, "300", "200"});
    const auto left = settledGeometry(*main);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->size(), QSize(900, 600));
    quit(*app, *main);
    ASSERT_EQ(app->state(), QProcess::NotRunning);

    auto again = launch();
    const auto reopened = findWindow("Boards");
    ASSERT_TRUE(reopened);
    const auto back = settledGeometry(*reopened);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *left) << back->x() << "," << back->y() << " " << back->width() << "x" << back->height();
    screenshot("main-window-restored");
    quit(*again, *reopened);
}

TEST_P(AppWindowPlacementTest, TheBackupWindowOpensOverTheMainWindowInsideTheScreen)
{
    WindowManagerSession desktop(GetParam());
    ASSERT_TRUE(desktop.isReady()) << "openbox did not start";
    auto app = launch(); // a first launch with an empty library asks for a backup
    const auto main = findWindow("Boards");
    const auto backup = findWindow("Back Up from Miro");
    ASSERT_TRUE(main && backup) << "the windows did not open";
    const auto mainRect = settledGeometry(*main);
    const auto backupRect = settledGeometry(*backup);
    ASSERT_TRUE(mainRect && backupRect);
    screenshot("backup-window-over-main");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(screen.contains(*backupRect)) << backupRect->y() << " + " << backupRect->height();
    EXPECT_NE(backupRect->topLeft(), mainRect->topLeft()); // not heaped on the main window's corner
    // Centred over the main window, give or take the title bar.
    const QPoint offset = backupRect->center() - mainRect->center();
    EXPECT_LE(std::abs(offset.x()), 4) << offset.x();
    EXPECT_LE(std::abs(offset.y()), 30) << offset.y();
    quit(*app, *main);
}

namespace {

// The window with the title bar and borders the window manager drew around
// it (none without a window manager), as the X server places them.
std::optional<QRect> frameGeometry(const QString& window)
{
    QProcess xwininfo;
    xwininfo.start("xwininfo", {"-frame", "-id", window});
    if (!xwininfo.waitForFinished(5000))
        return std::nullopt;
    int values[4] = {-1, -1, -1, -1};
    const char* keys[] = {"Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"};
    for (const QString& line : QString::fromUtf8(xwininfo.readAllStandardOutput()).split('\n'))
        for (int k = 0; k < 4; ++k)
            if (line.trimmed().startsWith(QLatin1String(keys[k])))
                values[k] = line.trimmed().mid(int(qstrlen(keys[k]))).trimmed().toInt();
    if (values[2] < 0 || values[3] < 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

} // namespace

TEST_P(AppWindowPlacementTest, AFirstAndARememberedWindowFitAScaledScreen)
{
    // At 1.5 the 1600 x 1000 screen is 1067 x 667 points: smaller than the
    // default window, and a remembered one as tall as the screen gets a
    // title bar on top.
    WindowManagerSession desktop(GetParam());
    ASSERT_TRUE(desktop.isReady()) << "openbox did not start";
    skipFirstLaunch();
    QProcessEnvironment scaled;
    scaled.insert("QT_SCALE_FACTOR", "1.5");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "restart");
        auto app = launchApplication(dir, scaled);
        const auto main = findWindow("Boards");
        ASSERT_TRUE(main) << "the main window did not open";
        runEventsFor(1200); // the window manager frames it, the window fits itself
        ASSERT_TRUE(settledGeometry(*main));
        const auto frame = frameGeometry(*main);
        ASSERT_TRUE(frame);
        EXPECT_TRUE(screen.contains(*frame))
            << frame->x() << "," << frame->y() << " " << frame->width() << "x" << frame->height();
        screenshot(start == 0 ? "scaled-first-window" : "scaled-remembered-window");
        quit(*app, *main);
        ASSERT_EQ(app->state(), QProcess::NotRunning);
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, AppWindowPlacementTest,
                         ::testing::Values(WindowManager::none, WindowManager::openbox),
                         [](const auto& info) { return windowManagerName(info.param); });
