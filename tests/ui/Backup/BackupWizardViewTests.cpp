/*
 * Runs the backup wizard's window against scripted services and checks what a user would see and
 * press. The fixture fills a listing of four boards, builds the view over it and hands tests the
 * view's model; helpers then walk through the steps in order: welcome, sign-in, loading, pick,
 * backup, done. The tests read visible labels, click buttons by their text and compare the model's
 * state. Time is controlled by the scripts: a delay holds each capture long enough to look at the
 * running step, and downloads stay open until finishDownloads answers them. Files land in
 * temporary folders, and the settings go to a sandbox.
 */
#include "core/Backup/BackupTestSupport.h"

#include "ui/Backup/BoardPickModel.h"
#include "ui/Backup/BackupWizardPickView.h"
#include "ui/Backup/BackupWizardView.h"
#include "ui/Style/AppIcon.h"
#include "ui/Style/FilledButtonStyle.h"
#include "ui/Style/OutlinedButtonStyle.h"
#include "core/Model/Settings/AppSettings.h"
#include "support/ScriptedMiroDownloader.h"
#include "support/SettingsSandbox.h"
#include "support/TempDir.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QRawFont>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QApplication>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;
using Step = BackupWizardStep;

namespace {

// Every label's text under the widget, visible ones only.
QStringList visibleTexts(QWidget* root)
{
    QStringList texts;
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root) && !label->objectName().startsWith("symbol:"))
            texts << label->text();
    return texts;
}

// Takes the first button with exactly this text that is not hidden below root, so buttons on the
// wizard's other steps do not match. Gives nullptr when there is none; several tests click the
// result unchecked and so rely on the step being right.
QPushButton* buttonNamed(QWidget* root, const QString& text)
{
    for (QPushButton* b : root->findChildren<QPushButton*>())
        if (b->text() == text && b->isVisibleTo(root))
            return b;
    return nullptr;
}

// Owns the scripted services and the view built over them. The services are shared pointers that
// the view holds too, so a test can change a listing, delay or failure after the view exists and
// the next load or capture sees it.
class BackupWizardViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument decides whether a board counts among "My boards": b1, b3 and b4 do and
        // start ticked, b2 does not. b3 has no space and a bare date, to cover both of those
        // forms.
        listing->boards = {
            board("b1", "Roadmap 2026", "Acme", QStringLiteral("Product"), "2026-04-01T09:00:00Z", true),
            board("b2", "Sprint retro", "Acme", QStringLiteral("Product"), "2026-03-01T09:00:00Z", false),
            board("b3", "Ideas", "Acme", std::nullopt, "2026-02-01", true),
            board("b4", "Launch plan", "Beta", QStringLiteral("Ops"), "2026-01-01T09:00:00Z", true)};
        // Each board's page holds one image named after the board, such as "b1img" for b1, so
        // every backed up board has something to download.
        for (const MiroBoardSummary& b : listing->boards)
            capturer->html[b.id] = imageBoardHTML({b.id + "img"});
        makeView(false);
    }

    // Builds a fresh view, replacing an earlier one. Tests call it again to change whether Miro
    // counts as installed, which is fixed when the services are handed over.
    void makeView(bool miroInstalled)
    {
        // The old view goes first, so two wizards never share the scripted services. From here
        // until the end of this method, model still points into the old view and must not be used.
        view.reset();
        BackupWizardServices parts;
        parts.isMiroInstalled = miroInstalled;
        parts.listing = listing;
        parts.capturer = capturer;
        parts.downloader = downloader;
        parts.library = environment.libraryService();
        parts.now = [] { return QDateTime::currentDateTimeUtc(); };
        // Reads chosenFolder when the wizard asks, not now, so a test can still change the answer.
        parts.chooseFolder = [this](QWidget*) { return chosenFolder; };
        parts.fileManager.showItems = [this](const QUrl& item) {
            revealed << item.toLocalFile();
            return fileManagerAnswers;
        };
        // Notes the request and refuses it, so that once showItems also answers false the wizard
        // is left with only its alert.
        parts.fileManager.openFolder = [this](const QUrl& folder) {
            opened << folder.toLocalFile();
            return false;
        };
        view = std::make_unique<BackupWizardView>(std::move(parts));
        view->resize(900, 700);
        view->show();
        model = view->viewModel();
    }

    // Continues from the welcome step and blocks until the listing has ended. A failed assertion
    // here only leaves this helper, so a caller that must not go on wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    void toPick()
    {
        view->continueToSignIn();
        QCoro::waitFor(model->loadBoards());
        ASSERT_EQ(model->step(), Step::pick);
    }

    // Backs up the ticked boards, the first of which Miro does not open, and
    // cancels the run once it has started.
    void cancelWhileTheFirstBoardFails()
    {
        // The delay and the failure must be in place before the click that starts the run.
        ASSERT_NO_FATAL_FAILURE(toPick());
        capturer->delay = std::chrono::milliseconds(300);
        capturer->failures["b1"] = std::make_exception_ptr(MiroBackupError::noAccess());
        view->pickView()->backUpButton()->click();
        // The count reaches 1 when the run has moved past b1, so Cancel arrives while the next
        // board is held by the 300 ms delay.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->startedCount() == 1; }, 5000));
        buttonNamed(view.get(), "Cancel")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->step() == Step::done; }, 5000));
    }

    // Answers the open downloads until the run is done, failing after ten seconds.
    void finishDownloads()
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Sits inside the polled condition because the run may ask for more downloads once
                // earlier ones are answered. The index moves on before finish is entered, so no
                // call is answered twice.
                while (finished < downloader->calls.size())
                    downloader->finish(finished++, {});
                return model->step() == Step::done;
            },
            10000));
    }

    // Saves a picture of the window under ZUVO_SCREENSHOTS, or in the temporary folder when that
    // is not set. Pending events run first so the picture shows the current layout; a picture that
    // can't be written fails the test.
    void shoot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("ZUVO_SCREENSHOTS", QDir::tempPath() + "/zuvo-backup-screens");
        QDir().mkpath(folder);
        QApplication::processEvents();
        EXPECT_TRUE(view->grab().save(folder + "/" + name + ".png"));
    }

    SettingsSandbox settings; // the wizard marks itself seen there
    TempDir backupDir;
    // Must stay below backupDir: members are initialised in the order they are declared, and this
    // one takes its path.
    std::optional<QString> chosenFolder = backupDir.path();
    QStringList revealed;
    QStringList opened;
    bool fileManagerAnswers = true;
    AppEnvironment environment{true};
    std::shared_ptr<ScriptedListing> listing = std::make_shared<ScriptedListing>();
    std::shared_ptr<ScriptedCapturer> capturer = std::make_shared<ScriptedCapturer>();
    std::shared_ptr<ScriptedDownloader> downloader = std::make_shared<ScriptedDownloader>();
    // Index of the first download not answered yet. It outlasts a single finishDownloads, so a
    // later call goes on where the last one stopped.
    std::size_t finished = 0;
    // Declared after the services and the environment, so it is destroyed before them. The model
    // below is the view's own and is fetched anew by each makeView.
    std::unique_ptr<BackupWizardView> view;
    BackupWizardViewModel* model = nullptr;
};

TEST_F(BackupWizardViewTest, WelcomeContinuesToSignInAndOnlySkipOrContinueMarkTheWizardSeen)
{
    EXPECT_TRUE(visibleTexts(view.get()).contains("Miro is not installed. You can still continue."));
    EXPECT_FALSE(view->showsWebView());
    shoot("1-welcome");
    // Showing the welcome step alone must leave the flag unset, or a user who closed the window
    // there would count as having seen the wizard.
    EXPECT_FALSE(AppSettings().onboardingSeen());
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(model->step(), Step::signIn);
    EXPECT_TRUE(AppSettings().onboardingSeen());
    EXPECT_TRUE(view->showsWebView());
    EXPECT_TRUE(view->webViewSlot()->isVisible());
    // The slot gets its new height only when the step change has been laid out. In a window 700
    // pixels high the check below asks for more than 525.
    QApplication::processEvents();
    // The login page gets the window below the sign-in header.
    EXPECT_GT(view->webViewSlot()->height(), view->height() * 3 / 4);
    shoot("2-sign-in");
}

TEST_F(BackupWizardViewTest, TheWelcomeStepStartsOnTheButtonThatReturnPresses)
{
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        makeView(installed);
        view->activateWindow();
        QPushButton* continueButton = buttonNamed(view.get(), "Continue");
        ASSERT_NE(continueButton, nullptr);
        EXPECT_TRUE(continueButton->isDefault());
        // Asks for the window's own focus child, which is known even if the window system has not
        // made the window active.
        EXPECT_EQ(view->focusWidget(), continueButton) << "the focus ring is elsewhere than the default button";
        EXPECT_TRUE(visibleTexts(view.get())
                        .contains(installed ? "Miro is installed on this computer"
                                            : "Miro is not installed. You can still continue."));
        QTest::keyClick(view->focusWidget(), Qt::Key_Return);
        EXPECT_EQ(model->step(), Step::signIn);
    }
}

TEST_F(BackupWizardViewTest, SkipMarksTheWizardSeenAndClosesTheWindow)
{
    view->skip();
    EXPECT_TRUE(AppSettings().onboardingSeen());
    EXPECT_FALSE(view->isVisible());
}

TEST_F(BackupWizardViewTest, AListingFailureOffersRetryAndSignInAgain)
{
    // Set after the view was built but before the load, which is when the listing reads it.
    listing->failure = MiroBackupError::listingFailed("HTTP 502");
    view->continueToSignIn();
    QCoro::waitFor(model->loadBoards());
    EXPECT_EQ(model->step(), Step::loading);
    EXPECT_TRUE(visibleTexts(view.get()).contains("Miro listing failed: HTTP 502"));
    EXPECT_TRUE(buttonNamed(view.get(), "Retry"));
    EXPECT_FALSE(view->showsWebView());
    shoot("3-listing-failed");
    buttonNamed(view.get(), "Sign In Again")->click();
    EXPECT_EQ(model->step(), Step::signIn);
    EXPECT_FALSE(model->errorMessage());
    EXPECT_TRUE(buttonNamed(view.get(), "I'm Signed In")); // a plain apostrophe
}

TEST_F(BackupWizardViewTest, WhileTheBoardsAreListedCancelStopsTheListingAndOffersRetry)
{
    // Keeps the listing open until it is cancelled, so the loading step lasts as long as the test
    // needs.
    listing->untilCancelled = true;
    view->continueToSignIn();
    // Not waited for: the listing ends only through the Cancel click further down, so waiting here
    // would block the test for good.
    model->loadBoards();
    ASSERT_EQ(model->step(), Step::loading);
    EXPECT_TRUE(visibleTexts(view.get()).contains("Listing your teams, spaces and boards\u2026"));
    QPushButton* cancel = buttonNamed(view.get(), "Cancel");
    ASSERT_TRUE(cancel);
    cancel->click();
    EXPECT_TRUE(listing->lastCancellation->isCancelled());
    EXPECT_TRUE(visibleTexts(view.get()).contains("The listing was cancelled."));
    // Cleared before Retry, or the second listing would hang as the first did and never reach the
    // picking step.
    listing->untilCancelled = false;
    buttonNamed(view.get(), "Retry")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->step() == Step::pick; }, 5000));
}

TEST_F(BackupWizardViewTest, ThePickingStepTicksBoardsAndSpacesAndCountsHiddenTicks)
{
    toPick();
    BackupWizardPickView* pick = view->pickView();
    EXPECT_EQ(pick->boardAreaState(), "boards");
    EXPECT_EQ(pick->footerLabel()->text(), "3 of 4 boards ticked");
    EXPECT_FALSE(view->showsWebView());
    shoot("4-pick");

    BoardPickModel* rows = pick->pickModel();
    // My boards: Acme / Product (b1), Acme / No space (b3), Beta / Ops (b4).
    ASSERT_EQ(rows->spaceCount(), 3);
    // Three headers and three boards: headers are rows of their own.
    ASSERT_EQ(rows->rowCount(), 6);
    const QStringList shown = [&] {
        QStringList texts;
        for (int row = 0; row < rows->rowCount(); ++row)
            texts << rows->index(row, 0).data().toString() + (rows->isHeaderRow(row) ? " [header]" : "");
        return texts;
    }();
    EXPECT_EQ(shown, (QStringList{"Acme / Product [header]", "Roadmap 2026", "Acme / No space [header]", "Ideas",
                                  "Beta / Ops [header]", "Launch plan"}));
    // The second column holds only the day: b1's timestamp is cut to its date, while b3's value is
    // a bare date already.
    EXPECT_EQ(rows->index(rows->boardRow(0, 0), 1).data().toString(), "2026-04-01");
    EXPECT_EQ(rows->index(rows->boardRow(1, 0), 1).data().toString(), "2026-02-01");
    EXPECT_FALSE(rows->index(rows->headerRow(0), 1).data().isValid());
    EXPECT_EQ(rows->index(0, 0).data(Qt::AccessibleDescriptionRole).toString(), "All ticked");
    EXPECT_EQ(rows->index(0, 0).data(Qt::ToolTipRole).toString(), "Ticks or unticks every board in this space");

    // Under all boards the Product space is partly ticked; its header ticks the rest.
    pick->findChildren<QPushButton*>().at(1)->click(); // "All boards"
    // The button above was picked by its position among the children, so this makes sure it was
    // the one meant before the rows are compared.
    ASSERT_EQ(model->scope(), BoardScope::all);
    // b2 joins b1 in the Product space, so there are four boards and still three headers.
    ASSERT_EQ(rows->rowCount(), 7);
    const QModelIndex product = rows->index(rows->headerRow(0), 0);
    EXPECT_EQ(product.data(Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);
    EXPECT_EQ(product.data(Qt::AccessibleDescriptionRole).toString(), "Some ticked");
    // A header ignores the value it is given and goes by its own state. Partly ticked, it ends up
    // fully ticked even though Unchecked was passed.
    rows->setData(product, Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(product.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Now that the space is fully ticked, the same toggle unticks it, again against the value
    // passed: b1 and b2 leave the set, and b3 and b4 of the other spaces stay.
    rows->setData(product, Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(model->ticked(), (std::set<QString>{"b3", "b4"}));
    const QModelIndex retro = rows->index(rows->boardRow(0, 1), 0);
    EXPECT_EQ(retro.data().toString(), "Sprint retro");
    rows->setData(retro, Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(model->ticked(), (std::set<QString>{"b2", "b3", "b4"}));
    EXPECT_EQ(retro.data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // Space in the list toggles the current row, a header row its whole space.
    QTreeView* list = pick->tree();
    list->setFocus();
    list->setCurrentIndex(retro);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(model->ticked(), (std::set<QString>{"b3", "b4"}));
    // From Sprint retro in row 2, over Roadmap 2026 in row 1, to the Product header in row 0.
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Up);
    ASSERT_EQ(list->currentIndex().row(), rows->headerRow(0));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(model->ticked(), (std::set<QString>{"b1", "b2", "b3", "b4"}));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space); // Roadmap 2026 unticked again
    EXPECT_EQ(model->ticked(), (std::set<QString>{"b2", "b3", "b4"}));

    // A search narrows the rows to matching boards under their headers.
    QTest::keyClicks(pick->searchField(), "plan");
    // Only "Launch plan" contains the text, which leaves its header and itself.
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_TRUE(rows->isHeaderRow(0));
    EXPECT_EQ(rows->index(1, 0).data().toString(), "Launch plan");
    pick->searchField()->clear();
    // Qt sends textEdited for a user's typing but not for clear(), so the signal is sent by hand
    // to let the wizard drop the search.
    emit pick->searchField()->textEdited(QString());

    // A search that hides everything keeps counting the ticks.
    QTest::keyClicks(pick->searchField(), "zzz");
    EXPECT_EQ(model->search(), "zzz");
    EXPECT_EQ(pick->boardAreaState(), "noMatch");
    // b2, b3 and b4 are still ticked though no row shows them, so the count must not come from the
    // visible rows.
    EXPECT_EQ(pick->footerLabel()->text(), "3 of 4 boards ticked");
    shoot("5-pick-no-match");
    pick->untickAllButton()->click();
    EXPECT_TRUE(model->ticked().empty());
    EXPECT_FALSE(pick->backUpButton()->isEnabled());
    EXPECT_FALSE(pick->untickAllButton()->isEnabled());
}

TEST_F(BackupWizardViewTest, AnAccountWithoutBoardsSaysSo)
{
    // SetUp has already built the view, but the boards are read when the load starts, so emptying
    // the list here is in time.
    listing->boards.clear();
    toPick();
    EXPECT_EQ(view->pickView()->boardAreaState(), "empty");
    EXPECT_EQ(view->pickView()->footerLabel()->text(), "0 of 0 boards ticked");
    EXPECT_FALSE(view->pickView()->backUpButton()->isEnabled());
    shoot("6-pick-empty");
}

TEST_F(BackupWizardViewTest, TheBackupStepCountsTwiceThePerBoardStepsThenTheDoneStepSummarises)
{
    toPick();
    // Listens from before the click, so that the first save of the run is counted too.
    QSignalSpy saves(view.get(), &BackupWizardView::miroBackupDidSave);
    capturer->delay = std::chrono::milliseconds(300);
    view->pickView()->backUpButton()->click();
    ASSERT_EQ(model->step(), Step::backup);
    EXPECT_TRUE(view->showsWebView()); // the first board is being captured
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->startedCount() == 1; }, 5000));
    QProgressBar* progress = nullptr;
    // Two steps for each of the three ticked boards make a maximum of 6, which also tells this bar
    // from others in the window.
    for (QProgressBar* b : view->findChildren<QProgressBar*>())
        if (b->maximum() == 6)
            progress = b;
    ASSERT_TRUE(progress);
    // b1 has been captured, which is one step, but its download is still open. That is why the
    // texts below say nothing is saved while the second board is being copied.
    EXPECT_EQ(progress->value(), 1);
    const QStringList texts = visibleTexts(view.get());
    EXPECT_TRUE(texts.contains("Saved 0 of 3"));
    EXPECT_TRUE(texts.contains("Copying 2 of 3: Ideas")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("0 saved, 0 with problems, 3 left"));
    shoot("7-backup");

    finishDownloads();
    EXPECT_EQ(saves.count(), 7); // six records and the end
    const QStringList done = visibleTexts(view.get());
    EXPECT_TRUE(done.contains("Backup finished"));
    EXPECT_TRUE(done.contains("3 of 3 boards saved completely."));
    EXPECT_FALSE(buttonNamed(view.get(), "Retry Unfinished"));
    // The list of unfinished boards has nothing to show after a complete run and must be hidden,
    // not just empty.
    EXPECT_FALSE(view->findChild<QListWidget*>()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->showsWebView());
    shoot("8-done");

    buttonNamed(view.get(), "Show in File Manager")->click();
    EXPECT_EQ(revealed, QStringList{backupDir.path() + "/Zuvo Backup"});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(view->alert(), nullptr);
    // Where no file manager answers and the folder does not open either, an
    // alert gives the folder's path.
    fileManagerAnswers = false;
    buttonNamed(view.get(), "Show in File Manager")->click();
    EXPECT_EQ(opened, QStringList{backupDir.path() + "/Zuvo Backup"});
    ASSERT_NE(view->alert(), nullptr);
    EXPECT_EQ(view->alert()->text(), "Could Not Show in File Manager");
    // The path is in the message box's informative text, which Qt shows in a child label of this
    // name.
    auto* message = view->alert()->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->text().contains(backupDir.path() + "/Zuvo Backup")) << message->text().toStdString();
    view->alert()->close();
    buttonNamed(view.get(), "Choose Boards")->click();
    EXPECT_EQ(model->step(), Step::pick);
    // The ticks outlast a run, so going back offers the same three boards again.
    EXPECT_EQ(view->pickView()->footerLabel()->text(), "3 of 4 boards ticked");
}

TEST_F(BackupWizardViewTest, ACancelledRunOffersToResumeAndListsItsUnfinishedBoards)
{
    ASSERT_NO_FATAL_FAILURE(cancelWhileTheFirstBoardFails());
    const QStringList texts = visibleTexts(view.get());
    EXPECT_TRUE(texts.contains("Backup cancelled"));
    EXPECT_TRUE(texts.contains("Miro did not open this board.")) << texts.join(" | ").toStdString();
    ASSERT_TRUE(buttonNamed(view.get(), "Resume"));
    shoot("9-cancelled");

    // At the narrowest the window goes, every button shows its whole title.
    for (const int width : {view->minimumWidth(), 1400}) {
        view->resize(width, 700);
        QApplication::processEvents();
        for (const char* name :
             {"Resume", "Redo Entire Backup", "Choose Boards", "Show in File Manager", "Open Library"}) {
            QPushButton* b = buttonNamed(view.get(), name);
            ASSERT_TRUE(b) << name;
            // A button narrower than its size hint would cut off its title.
            EXPECT_GE(b->width(), b->sizeHint().width()) << name << " at " << width;
            // The right edge, in the window's coordinates, must lie inside the window, or a button
            // of full width could still be partly out of view.
            EXPECT_LE(b->mapTo(view.get(), QPoint(b->width(), 0)).x(), view->width()) << name << " at " << width;
        }
    }
    shoot("9-cancelled-wide");

    // Without this b1 would be refused again and the resumed run could not reach three saved
    // boards.
    capturer->failures.clear();
    capturer->captured.clear();
    buttonNamed(view.get(), "Resume")->click();
    // No board was completed before the cancel, so resuming takes up all three, the refused one
    // included.
    EXPECT_EQ(model->queue().size(), 3u);
    finishDownloads();
    EXPECT_EQ(model->savedCount(), 3);
}

TEST_F(BackupWizardViewTest, ClosingTheWindowCancelsTheRunAndKeepsWhatWasAdded)
{
    toPick();
    capturer->delay = std::chrono::milliseconds(200);
    view->pickView()->backUpButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->startedCount() == 1; }, 5000));
    // Closing hides the window, but the fixture still owns the view, so the model can be watched
    // until the run has ended.
    view->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->step() == Step::done; }, 5000));
    EXPECT_TRUE(model->wasCancelled());
    // b1 was captured and added before the window closed. It stays in the library even though its
    // download was never answered.
    EXPECT_EQ(environment.libraryService()->repository().boards().size(), 1u);
}

// Labels that are not symbols must show board titles and errors as written.
QStringList labelsReadAsMarkup(QWidget* root)
{
    QStringList found;
    // Goes through hidden labels as well, so one call covers every step the window holds. A label
    // left on Qt's automatic format is reported too, since Qt would then render text that looks
    // like markup.
    for (QLabel* label : root->findChildren<QLabel*>())
        if (!label->objectName().startsWith("symbol:") && label->textFormat() != Qt::PlainText)
            found << label->text();
    return found;
}

TEST_F(BackupWizardViewTest, TitlesWithMarkupShowAsWrittenInEveryStep)
{
    // Changes b1 because it is the board that fails: its title then appears in the done step's
    // list of unfinished boards.
    listing->boards[0].title = "<b>Roadmap</b> & <i>2026</i>";
    ASSERT_NO_FATAL_FAILURE(cancelWhileTheFirstBoardFails());
    const QStringList texts = visibleTexts(view.get());
    EXPECT_TRUE(texts.contains("<b>Roadmap</b> & <i>2026</i>")) << texts.join(" | ").toStdString();
    // A label's text() returns the raw string even when it is drawn as markup, so the check above
    // can't prove this alone; the text format does.
    EXPECT_EQ(labelsReadAsMarkup(view.get()), QStringList());
}

TEST_F(BackupWizardViewTest, EverySymbolIsAGlyphOfTheSharedTableInTheIconFont)
{
    // A failed listing brings the warning symbol into the window, which is looked for by name
    // below.
    listing->failure = MiroBackupError::listingFailed("HTTP 502");
    view->continueToSignIn();
    QCoro::waitFor(model->loadBoards());
    QStringList names;
    for (QLabel* label : view->findChildren<QLabel*>()) {
        if (!label->objectName().startsWith("symbol:"))
            continue;
        const QString name = label->objectName().mid(QStringLiteral("symbol:").size());
        names << name;
        EXPECT_FALSE(label->pixmap().isNull()) << name.toStdString();
        EXPECT_TRUE(label->accessibleName().isEmpty()) << name.toStdString(); // read as decoration
    }
    // The tick marks are not labels but come from the pick model, so their names are added by
    // hand.
    for (TickState state : {TickState::none, TickState::some, TickState::all})
        names << BoardPickModel::symbolName(state);
    // Shows that the search above really found symbols; with no names the loop at the end would
    // pass without checking anything.
    EXPECT_TRUE(names.contains("dialog-warning"));
    EXPECT_TRUE(names.contains("no-boards"));
    // Without the icon font, Qt would substitute another one and the glyph checks would say
    // nothing about it.
    ASSERT_TRUE(AppIcon::isFontAvailable());
    const QRawFont font = QRawFont::fromFont(AppIcon::font(24));
    for (const QString& name : names) {
        const auto glyph = AppIcon::glyph(name);
        ASSERT_TRUE(glyph) << name.toStdString();
        EXPECT_TRUE(font.supportsCharacter(glyph->codepoint)) << name.toStdString();
    }
}

TEST_F(BackupWizardViewTest, PrimaryButtonsAreFilledAndTheOthersOutlined)
{
    const QStringList filled = {"Continue", QStringLiteral("Back Up\u2026"), "Open Library"};
    const QStringList segments = {"My boards", "All boards"};
    int styled = 0;
    for (QPushButton* b : view->findChildren<QPushButton*>()) {
        // The two scope buttons form a switch of their own and are held to neither style.
        if (segments.contains(b->text()))
            continue;
        const bool primary = filled.contains(b->text());
        // Compares addresses, as each style has one shared instance. The casts give both branches
        // a common type, which the conditional operator needs.
        EXPECT_EQ(b->style(), primary ? static_cast<QStyle*>(&FilledButtonStyle::shared())
                                      : static_cast<QStyle*>(&OutlinedButtonStyle::shared()))
            << b->text().toStdString();
        EXPECT_EQ(b->height(), 34) << b->text().toStdString();
        ++styled;
    }
    // Guards against a search that finds few or no buttons, where the loop would pass without
    // having checked much.
    EXPECT_GE(styled, 12);
}

TEST_F(BackupWizardViewTest, ShowInFileManagerBeforeAFolderDoesNothing)
{
    // Called straight from the welcome step, with no run and no folder chosen, so there is nothing
    // to hand to the file manager.
    view->showInFileManager();
    EXPECT_TRUE(revealed.isEmpty());
}

} // namespace
