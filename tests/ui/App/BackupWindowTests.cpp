// The backup window's keys and its close while a backup runs.
#include "core/Backup/BackupTestSupport.h"
#include "support/ScriptedMiroDownloader.h"
#include "support/SettingsSandbox.h"
#include "support/TempDir.h"
#include "ui/App/BackupWindow.h"
#include "ui/Backup/BackupWizardPickView.h"
#include "ui/Backup/BackupWizardView.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// The window builds its wizard through a factory, so the fixture can script the listing, the
// capture and the answer to the stop question, then follow the run through the wizard's own view
// model.
class BackupWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        listing->boards = {board("b1", "Roadmap", "Acme", std::nullopt, "2026-04-01T09:00:00Z", true)};
        capturer->html["b1"] = imageBoardHTML({"img"});
        capturer->delay = std::chrono::seconds(30); // the run stays in its first board
        window = new BackupWindow([this](QWidget* parent) -> QWidget* {
            BackupWizardServices parts;
            parts.listing = listing;
            parts.capturer = capturer;
            parts.downloader = downloader;
            parts.library = environment.libraryService();
            parts.now = [] { return QDateTime::currentDateTimeUtc(); };
            parts.chooseFolder = [this](QWidget*) { return std::optional(backupDir.path()); };
            // Counts each question and answers with `stop`, which starts false: a close during a
            // run is refused until a test sets it to true.
            parts.confirmStop = [this](QWidget*) {
                ++asked;
                return stop;
            };
            wizard = new BackupWizardView(std::move(parts), parent);
            return wizard;
        });
        window->show();
        window->activateWindow();
        // setFocus gives a widget the keyboard only in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    void TearDown() override
    {
        // The pointer is null when the window has already deleted itself, and deleting null does
        // nothing.
        stop = true;
        delete window.data();
    }

    // A fatal assertion in here ends this helper alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to end the test too.
    void toPick()
    {
        wizard->continueToSignIn();
        QCoro::waitFor(wizard->viewModel()->loadBoards());
        ASSERT_EQ(wizard->viewModel()->step(), BackupWizardStep::pick);
    }

    SettingsSandbox settings; // the wizard marks itself seen there
    TempDir backupDir;
    AppEnvironment environment{true};
    std::shared_ptr<ScriptedListing> listing = std::make_shared<ScriptedListing>();
    std::shared_ptr<ScriptedCapturer> capturer = std::make_shared<ScriptedCapturer>();
    std::shared_ptr<ScriptedDownloader> downloader = std::make_shared<ScriptedDownloader>();
    // Turns null when the window is deleted, which is how the tests see that a close went through.
    QPointer<BackupWindow> window;
    BackupWizardView* wizard = nullptr;
    int asked = 0;
    bool stop = false;
};

TEST_F(BackupWindowTest, EscapeNeitherClosesTheWindowNorDropsTheListing)
{
    ASSERT_NO_FATAL_FAILURE(toPick());
    QLineEdit* search = wizard->pickView()->findChild<QLineEdit*>();
    ASSERT_TRUE(search);
    search->setFocus();
    QTest::keyClicks(search, "Road");
    QTest::keyClick(search, Qt::Key_Escape);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(wizard->viewModel()->step(), BackupWizardStep::pick);
    // The board is ticked although the test ticked nothing, and Escape in the search field leaves
    // it so.
    EXPECT_EQ(wizard->viewModel()->ticked(), (std::set<QString>{"b1"}));
}

TEST_F(BackupWindowTest, ClosingDuringARunAsksAndOnlyStopsWhenTold)
{
    ASSERT_NO_FATAL_FAILURE(toPick());
    wizard->pickView()->backUpButton()->click();
    // A captured entry proves the run has reached its board; the scripted delay then holds it
    // there for the checks below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !capturer->captured.empty(); }, 5000));
    BackupWizardViewModel* model = wizard->viewModel();

    // Escape must not even count as a wish to close, hence no question.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(model->isRunning());

    // Ctrl+W asks; keeping the backup keeps the window and the run.
    QAction* closeAction = nullptr;
    // Finds the close action by its shortcut and checks on the way that no action of the window is
    // bound to Escape.
    for (QAction* action : window->actions()) {
        EXPECT_FALSE(action->shortcuts().contains(QKeySequence(Qt::Key_Escape)));
        if (action->shortcuts().contains(QKeySequence(QKeySequence::Close)))
            closeAction = action;
    }
    ASSERT_TRUE(closeAction);
    closeAction->trigger();
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(model->isRunning());

    // The second question, now answered yes. The window must be gone within 5 seconds, far less
    // than the 30 second capture, so the close cannot be waiting for the run to end.
    stop = true;
    window->close();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
}

TEST_F(BackupWindowTest, ClosingWithoutARunAsksNothing)
{
    // `stop` is still false, so a question asked here would keep the window open as well as raise
    // the count.
    window->close();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
}

} // namespace
