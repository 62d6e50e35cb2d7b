// The keyboard at a start, with and without a window manager: the main window
// takes the keyboard focus as it shows, so the application's shortcuts work
// before any click into it.
#include "AppLaunch.h"
#include "support/DesktopSession.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>

#include <gtest/gtest.h>

using namespace zuvo::test;

namespace {

class AppWindowFocusTest : public ::testing::TestWithParam<WindowManager> {
public:
    // Marks the backup window as seen, so a start shows the main window alone.
    void skipFirstLaunch()
    {
        QDir().mkpath(dir_->file("config/Zuvo"));
        QFile file(dir_->file("config/Zuvo/Zuvo.conf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nonboardingSeen=true\n");
    }
    // A library store that is no store: the start ends with an alert.
    void breakTheStore()
    {
        QDir().mkpath(dir_->file("data/Zuvo"));
        QFile store(dir_->file("data/Zuvo/Library.sqlite"));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write("not a library store\n");
    }

protected:
    const TempDir* dir_ = nullptr;
};

} // namespace

TEST_P(AppWindowFocusTest, TheFirstWindowHasTheKeyboardAsItShowsAndItsKeysWorkWithoutAClick)
{
    WindowManagerSession desktop(GetParam());
    ASSERT_TRUE(desktop.isReady()) << "openbox did not start";
    const struct {
        const char* name;
        std::function<void(AppWindowFocusTest&)> prepare;
        QString window, keys;
    } starts[] = {
        {"the main window", [](AppWindowFocusTest& t) { t.skipFirstLaunch(); }, "Boards", "ctrl+q"},
        {"the alert of a start that cannot go on", [](AppWindowFocusTest& t) { t.breakTheStore(); }, "Zuvo", "Return"},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        TempDir folder;
        dir_ = &folder;
        start.prepare(*this);
        auto app = launchApplication(folder);
        const auto window = findWindow(start.window);
        ASSERT_TRUE(window) << "the window did not open";
        // The X server hands the keys to the window with the input focus, in
        // the order the focus change and the keys came: once it has the
        // focus, a key reaches it after the focus does.
        EXPECT_TRUE(waitUntil([&] { return xdotool({"getwindowfocus"}) == *window; }, 10000))
            << "the keyboard focus is on " << xdotool({"getwindowfocus"}).value_or("nothing").toStdString();
        xdotool({"key", start.keys});
        EXPECT_TRUE(app->waitForFinished(15000)) << start.keys.toStdString() << " did not end the program";
        if (app->state() != QProcess::NotRunning) {
            app->kill();
            app->waitForFinished(5000);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, AppWindowFocusTest, ::testing::Values(WindowManager::none, WindowManager::openbox),
                         [](const auto& info) { return windowManagerName(info.param); });
