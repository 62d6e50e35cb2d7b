/*
 * Drives the wizard's view model through listing, picking, backing up and retrying, with a
 * scripted listing, capturer and downloader. The fixture and the model share these objects, so a
 * test can change what they answer between steps or during a run. Listings and runs that have to
 * wait go on only while the event loop runs, so tests wait for a condition rather than a fixed
 * time. The expected values rest on four boards, of which b1 and b3 are the user's own.
 */
#include "BackupTestSupport.h"

#include "core/Backup/Wizard/BackupWizardViewModel.h"
#include "support/ScriptedMiroDownloader.h"
#include "support/TempDir.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;
using Step = BackupWizardStep;

namespace {

// Counts begin and end separately, so that a run which ends twice or not at all shows up.
class CountingActivity : public ProcessActivity {
public:
    void begin(const QString& r) override
    {
        reason = r;
        ++begun;
    }
    void end() override { ++ended; }
    QString reason;
    int begun = 0;
    int ended = 0;
};

// Keeps the order of the boards, so comparing the result checks the sorting too.
std::vector<QString> idsOf(const std::vector<MiroBoardSummary>& boards)
{
    std::vector<QString> ids;
    for (const MiroBoardSummary& b : boards)
        ids.push_back(b.id);
    return ids;
}

// The model is declared last and so destroyed first, while the counter its callback changes and
// the objects it shares are still there.
class WizardModelTest : public ::testing::Test {
protected:
    WizardModelTest()
    {
        listing->boards = {b1, b2, b3, b4};
        // Gives each board a page with one image named after its id, "b1img" for b1.
        for (const MiroBoardSummary& b : listing->boards)
            capturer->html[b.id] = imageBoardHTML({b.id.left(2) + "img"});
        model = std::make_unique<BackupWizardViewModel>(
            false, listing,
            MiroBackupRunner{capturer, downloader, environment.libraryService(),
                             [] { return QDateTime::currentDateTimeUtc(); }},
            [this] { ++libraryChanges; }, activity);
    }

    void list()
    {
        QCoro::waitFor(model->loadBoards());
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(model->step(), Step::pick);
    }

    // Runs the event loop until the condition holds, and fails after ten seconds.
    void waitFor(const std::function<bool()>& condition) { ASSERT_TRUE(QTest::qWaitFor(condition, 10000)); }

    // Finishes every download the run asks for, as they come, until the run ends.
    void completeRun()
    {
        // An index rather than an iterator, since the run adds calls while this waits. It moves on
        // before finish is entered, so a call added from within finish is met by the same loop.
        std::size_t finished = 0;
        waitFor([&] {
            while (finished < downloader->calls.size())
                downloader->finish(finished++, {});
            return model->step() == Step::done;
        });
    }

    // Numbered in the order the model is expected to sort them. b3 has no space, and b4 has
    // "Product" in its title but not in its space, which the search cases use.
    MiroBoardSummary b1 = board("b1", "Roadmap", "Acme", QStringLiteral("Product"), "2026-04-01", true);
    MiroBoardSummary b2 = board("b2", "Retro", "Acme", QStringLiteral("Product"), "2026-03-01", false);
    MiroBoardSummary b3 = board("b3", "Ideas", "Acme", std::nullopt, "2026-02-01", true);
    MiroBoardSummary b4 = board("b4", "Product notes", "Beta", QStringLiteral("Ops"), "2026-01-01", false);
    TempDir dir;
    AppEnvironment environment{true};
    std::shared_ptr<ScriptedListing> listing = std::make_shared<ScriptedListing>();
    std::shared_ptr<ScriptedCapturer> capturer = std::make_shared<ScriptedCapturer>();
    std::shared_ptr<ScriptedDownloader> downloader = std::make_shared<ScriptedDownloader>();
    std::shared_ptr<CountingActivity> activity = std::make_shared<CountingActivity>();
    int libraryChanges = 0;
    std::unique_ptr<BackupWizardViewModel> model;
};

TEST_F(WizardModelTest, AListingSortsTheBoardsAndTicksTheUsersOwn)
{
    // Shuffled, so that the sorted result cannot come from the order of the listing.
    listing->boards = {b3, b1, b4, b2};
    list();
    EXPECT_EQ(idsOf(model->boards()), (std::vector<QString>{"b1", "b2", "b3", "b4"}));
    EXPECT_EQ(model->ticked(), (std::set<QString>{"b1", "b3"}));

    // Ticks made by the user are replaced by the next listing.
    model->toggleBoard("b2");
    // The two toggles turn {b1, b3} into {b2, b3}, which the listing then has to undo.
    model->toggleBoard("b1");
    list();
    EXPECT_EQ(model->ticked(), (std::set<QString>{"b1", "b3"}));

    // An empty listing is no failure: list() still expects the pick step.
    listing->boards.clear();
    list();
    EXPECT_TRUE(model->boards().empty());
    EXPECT_TRUE(model->ticked().empty());
}

TEST_F(WizardModelTest, AFailedListingStaysOnLoadingWithItsText)
{
    list();
    // Set after a good listing, so that there are boards and ticks which the failure must leave
    // alone.
    listing->failure = MiroBackupError::listingFailed("HTTP 500");
    QCoro::waitFor(model->loadBoards());
    EXPECT_EQ(model->step(), Step::loading);
    EXPECT_EQ(model->errorMessage(), QStringLiteral("Miro listing failed: HTTP 500"));
    EXPECT_EQ(model->boards().size(), 4u);
    EXPECT_EQ(model->ticked(), (std::set<QString>{"b1", "b3"}));
    listing->failure.reset();
    QCoro::waitFor(model->loadBoards());
    // A retry that succeeds also clears the earlier message.
    EXPECT_FALSE(model->errorMessage());
    EXPECT_EQ(model->step(), Step::pick);
}

TEST_F(WizardModelTest, CancellingTheListingStopsItAndOffersRetry)
{
    listing->untilCancelled = true;
    // Not awaited: the listing is still in its long wait when this returns, so it can be cancelled
    // midway.
    model->loadBoards();
    ASSERT_EQ(model->step(), Step::loading);
    ASSERT_TRUE(listing->lastCancellation);
    model->cancelListing();
    EXPECT_TRUE(listing->lastCancellation->isCancelled());
    EXPECT_EQ(model->step(), Step::loading);
    EXPECT_EQ(model->errorMessage(), QStringLiteral("The listing was cancelled."));
    QCoreApplication::processEvents(); // the cancelled listing ends and reports nothing
    EXPECT_EQ(model->errorMessage(), QStringLiteral("The listing was cancelled."));

    // Retry lists afresh, under a handle of its own.
    listing->untilCancelled = false;
    QCoro::waitFor(model->loadBoards());
    // The stored handle is the retry's own; had the cancelled one been used again, this would
    // fail.
    EXPECT_FALSE(listing->lastCancellation->isCancelled());
    EXPECT_EQ(model->step(), Step::pick);
    model->cancelListing(); // nothing to cancel outside the loading step
    EXPECT_EQ(model->step(), Step::pick);
    EXPECT_FALSE(model->errorMessage());
}

TEST_F(WizardModelTest, FiltersHideBoardsButKeepTheirTicks)
{
    list();
    // Flattens the groups to ids in display order, so one comparison covers both filtering and
    // order.
    const auto shown = [&] {
        std::vector<QString> ids;
        for (const MiroSpaceGroup& g : model->visibleGroups())
            for (const MiroBoardSummary& b : g.boards)
                ids.push_back(b.id);
        return ids;
    };
    // The scope starts at the user's own boards, which leaves b1 and b3.
    EXPECT_EQ(shown(), (std::vector<QString>{"b1", "b3"}));
    model->setScope(BoardScope::all);
    EXPECT_EQ(shown(), (std::vector<QString>{"b1", "b2", "b3", "b4"}));
    struct Case {
        const char* search;
        std::vector<QString> ids;
    };
    const Case cases[] = {
        {"  \n ", {"b1", "b2", "b3", "b4"}}, // white space only is no search
        {"product", {"b1", "b2", "b4"}},     // space name or title, any case
        {" PrODuCT ", {"b1", "b2", "b4"}},
        {"ops", {"b4"}},
        {"acme", {}}, // team names are not searched
        {"ideas", {"b3"}},
    };
    for (const Case& c : cases) {
        model->setSearch(QString::fromUtf8(c.search));
        EXPECT_EQ(shown(), c.ids) << c.search;
    }
    model->setSearch("");
    model->toggleBoard("b2");
    model->setScope(BoardScope::mine);
    model->setSearch("zzz");
    // Nothing matches "zzz", yet the ticks below still include b2, which the scope hides as well.
    EXPECT_TRUE(model->visibleGroups().empty());
    EXPECT_EQ(model->ticked(), (std::set<QString>{"b1", "b2", "b3"}));

    // A new listing is searched by its own titles.
    MiroBoardSummary renamed = b1;
    // The search is still "zzz", so b1 appears after the listing only if its new title is
    // searched.
    renamed.title = QString::fromUtf8("Été zzz");
    listing->boards = {renamed, b3};
    list();
    EXPECT_EQ(shown(), (std::vector<QString>{"b1"}));
    // Case is ignored for accented letters too.
    model->setSearch(QString::fromUtf8("éTÉ"));
    EXPECT_EQ(shown(), (std::vector<QString>{"b1"}));
    model->setSearch("ideas");
    EXPECT_EQ(shown(), (std::vector<QString>{"b3"}));
}

TEST_F(WizardModelTest, ASpaceTogglesOnlyItsVisibleBoards)
{
    list();
    model->setScope(BoardScope::all);
    const MiroSpaceGroup product = model->visibleGroups().front();
    ASSERT_EQ(idsOf(product.boards), (std::vector<QString>{"b1", "b2"}));
    // Only b1 of the two is the user's own and ticked.
    EXPECT_EQ(model->tickState(product), TickState::some);
    QSignalSpy ticks(model.get(), &BackupWizardViewModel::tickedChanged);
    // A partly ticked space is filled first; the second toggle then empties it.
    model->toggleSpace(product);
    EXPECT_EQ(model->tickState(product), TickState::all);
    model->toggleSpace(product);
    EXPECT_EQ(model->tickState(product), TickState::none);
    EXPECT_EQ(model->ticked(), std::set<QString>{"b3"});
    // One signal for each toggle, although the second one unticks two boards.
    EXPECT_EQ(ticks.count(), 2);

    model->setScope(BoardScope::mine); // b2 is hidden and not touched
    model->toggleBoard("b2");
    // With b2 hidden the group shows only b1, which is not ticked. The toggle therefore adds b1 to
    // {b2, b3} instead of clearing anything.
    const MiroSpaceGroup mine = model->visibleGroups().front();
    model->toggleSpace(mine);
    EXPECT_EQ(model->ticked(), (std::set<QString>{"b1", "b2", "b3"}));
    // A group without boards counts as none, not as all.
    EXPECT_EQ(model->tickState(MiroSpaceGroup{}), TickState::none);
}

TEST_F(WizardModelTest, NoTicksSetTheFolderButStartNothing)
{
    list();
    model->setTicked({});
    model->chooseFolderAndBackUp(dir.path());
    // The folder is kept even though there is nothing to back up.
    EXPECT_EQ(model->folder(), dir.path());
    EXPECT_TRUE(model->picked().empty());
    EXPECT_EQ(model->step(), Step::pick);
    EXPECT_EQ(activity->begun, 0);
}

TEST_F(WizardModelTest, ARunCountsCapturedAndFinishedBoardsAndTellsTheLibrary)
{
    list();
    model->setScope(BoardScope::all);
    model->toggleBoard("b2"); // b1, b2, b3 ticked
    // Long enough that b2 is still being captured when b1's images are looked at below.
    capturer->delay = std::chrono::milliseconds(150);
    model->chooseFolderAndBackUp(dir.path());
    EXPECT_EQ(model->step(), Step::backup);
    EXPECT_EQ(idsOf(model->picked()), (std::vector<QString>{"b1", "b2", "b3"}));
    EXPECT_EQ(model->currentBoard()->id, "b1");
    // A board counts as started once it is captured, not when its capture begins.
    EXPECT_EQ(model->startedCount(), 0);

    waitFor([&] { return model->imageProgress().has_value(); });
    EXPECT_EQ(model->startedCount(), 1);
    EXPECT_EQ(model->finishedCount(), 0);
    // The next capture overlaps the downloads: b2 is the current board while the image progress is
    // still that of b1, "Roadmap", at 0 of 1.
    EXPECT_EQ(model->currentBoard()->id, "b2");
    EXPECT_EQ(model->imageProgress(), (MiroImageProgress{"Roadmap", 0, 1}));
    EXPECT_TRUE(model->problemRecords().empty()); // pending while running is no problem
    EXPECT_EQ(libraryChanges, 1);

    completeRun();
    EXPECT_EQ(model->savedCount(), 3);
    EXPECT_EQ(model->finishedCount(), 3);
    EXPECT_TRUE(model->unfinishedBoards().empty());
    EXPECT_FALSE(model->wasCancelled());
    EXPECT_FALSE(model->errorMessage());
    // Two records for each of the three boards, pending and then final, and one call at the end: 3
    // x 2 + 1 = 7.
    EXPECT_EQ(libraryChanges, 7); // every record written, and the end
    EXPECT_EQ(activity->reason, QStringLiteral("Backing up Miro boards"));
    EXPECT_EQ(activity->begun, 1);
    EXPECT_EQ(activity->ended, 1);
}

TEST_F(WizardModelTest, CancellingBeforeACaptureLeavesTheWholeQueueUnfinished)
{
    list();
    // Keeps the first capture waiting, so the cancellation arrives before any board is captured.
    capturer->delay = std::chrono::milliseconds(500);
    model->chooseFolderAndBackUp(dir.path());
    model->task()->cancel();
    waitFor([&] { return model->step() == Step::done; });
    EXPECT_TRUE(model->wasCancelled());
    // Cancelling is reported by wasCancelled alone and leaves no error text.
    EXPECT_FALSE(model->errorMessage());
    EXPECT_EQ(model->startedCount(), 0);
    EXPECT_EQ(idsOf(model->unfinishedBoards()), (std::vector<QString>{"b1", "b3"}));
    // The activity ends after a cancelled run as well.
    EXPECT_EQ(activity->ended, 1);
}

TEST_F(WizardModelTest, ABoardCancelledWhileItsImagesLoadIsAProblemOnlyOnceTheRunEnded)
{
    list();
    capturer->delay = std::chrono::milliseconds(100);
    model->chooseFolderAndBackUp(dir.path());
    waitFor([&] { return !downloader->calls.empty(); }); // b1 captured, its images loading
    // A pending record is not listed as a problem while its download may still finish.
    ASSERT_EQ(model->records().at("b1").status, MiroBackupStatus::pending);
    EXPECT_TRUE(model->problemRecords().empty());
    model->task()->cancel();
    downloader->finish(0, {}); // a cancelled download returns what it has
    waitFor([&] { return model->step() == Step::done; });
    // b1 ended while pending and is now a problem. b3 had not been captured, so it is unfinished
    // without being a problem.
    ASSERT_EQ(model->problemRecords().size(), 1u);
    EXPECT_EQ(model->problemRecords()[0].board.id, "b1");
    EXPECT_EQ(idsOf(model->unfinishedBoards()), (std::vector<QString>{"b1", "b3"}));
}

TEST_F(WizardModelTest, RetryingQueuesOnlyTheUnfinishedBoardsAndRecountsFromZero)
{
    list();
    model->setScope(BoardScope::all);
    model->setTicked({"b1", "b2", "b3", "b4"});
    // Neither failure stops the run: b1 and b3 are saved, and only b2 and b4 remain.
    capturer->failures["b2"] = std::make_exception_ptr(MiroBackupError::noAccess());
    capturer->failures["b4"] = std::make_exception_ptr(MiroBackupError::nothingCopied());
    model->chooseFolderAndBackUp(dir.path());
    completeRun();
    ASSERT_EQ(model->problemRecords().size(), 2u);
    EXPECT_EQ(model->problemRecords()[0].error, QStringLiteral("Miro did not open this board."));
    EXPECT_EQ(idsOf(model->unfinishedBoards()), (std::vector<QString>{"b2", "b4"}));

    capturer->failures.clear();
    capturer->captured.clear();
    // Holds the first capture open, so the checks right after startBackup see the new queue before
    // any record is written.
    capturer->delay = std::chrono::milliseconds(50);
    model->startBackup(model->unfinishedBoards());
    EXPECT_EQ(idsOf(model->queue()), (std::vector<QString>{"b2", "b4"}));
    EXPECT_TRUE(model->records().empty());
    completeRun();
    EXPECT_EQ(capturer->captured, (std::vector<QString>{"b2", "b4"}));
    EXPECT_EQ(model->savedCount(), 2);

    // Redo walks every picked board again; done bundles are reused, not captured.
    capturer->captured.clear();
    model->startBackup(model->picked());
    completeRun();
    EXPECT_TRUE(capturer->captured.empty());
    // Counts the reused bundles too: all four picked boards, not just the two saved by the retry.
    EXPECT_EQ(model->savedCount(), 4);
    model->backToPick();
    EXPECT_EQ(model->step(), Step::pick);
    // Going back from the pick step changes nothing.
    model->backToPick();
    EXPECT_EQ(model->step(), Step::pick);
}

TEST_F(WizardModelTest, ARunThatNeedsASignInEndsDoneWithItsText)
{
    list();
    // b3 is second in the queue, so b1 is already captured when the sign-in is asked for, and b3
    // alone stays unfinished.
    capturer->failures["b3"] = std::make_exception_ptr(MiroBackupError::signInNeeded());
    model->chooseFolderAndBackUp(dir.path());
    completeRun();
    EXPECT_EQ(model->errorMessage(), QStringLiteral("Sign in to Miro again, then retry."));
    EXPECT_FALSE(model->wasCancelled());
    EXPECT_EQ(idsOf(model->unfinishedBoards()), std::vector<QString>{"b3"});
}

TEST_F(WizardModelTest, ObservedFieldsSignalOnlyRealChanges)
{
    QSignalSpy steps(model.get(), &BackupWizardViewModel::stepChanged);
    QSignalSpy search(model.get(), &BackupWizardViewModel::searchChanged);
    QSignalSpy scope(model.get(), &BackupWizardViewModel::scopeChanged);
    // These three set the values a new model already has, so no signal may come.
    model->setStep(Step::welcome);
    model->setSearch("");
    model->setScope(BoardScope::mine);
    EXPECT_EQ(steps.count() + search.count() + scope.count(), 0);
    model->setSearch("x");
    // The same text again: only the first call counts as a change.
    model->setSearch("x");
    EXPECT_EQ(search.count(), 1);
}

} // namespace
