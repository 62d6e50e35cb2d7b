// State, loading, opening and closing of the library view model.
#include "LibraryViewModelTestFixture.h"

#include <SQLiteCpp/Database.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

using ViewMode = LibraryViewModel::ViewMode;

// One pair of raw stored values and what the model must make of them. An invalid QVariant stands
// for a key that is not in the file.
struct StoredChoice {
    QVariant sort;
    QVariant viewMode;
    LibrarySort expectedSort;
    ViewMode expectedViewMode;
};

} // namespace

TEST_F(LibraryViewModelTest, StoredSortAndViewModeAreReadButNotWrittenBack)
{
    // Matching is exact: "Modified" and "Grid" with capitals fall back to lastOpened and list just
    // as missing keys do, and so do the numbers 3 and 1.
    const std::vector<StoredChoice> cases{
        {QVariant(), QVariant(), LibrarySort::lastOpened, ViewMode::list},
        {"name", "grid", LibrarySort::name, ViewMode::grid},
        {"modified", "list", LibrarySort::modified, ViewMode::list},
        {"Modified", "Grid", LibrarySort::lastOpened, ViewMode::list},
        {3, 1, LibrarySort::lastOpened, ViewMode::list},
    };
    RawSettings stored(dir.file("settings.ini"));
    for (const auto& c : cases) {
        stored.clear();
        if (c.sort.isValid())
            stored.setValue("library.sort", c.sort);
        if (c.viewMode.isValid())
            stored.setValue("library.viewMode", c.viewMode);
        // The values must be in the file before start() builds a new model, since the model reads
        // its sort and view mode when it is made.
        stored.sync();
        start();
        EXPECT_EQ(vm().sort(), c.expectedSort) << c.sort.toString().toStdString();
        EXPECT_EQ(vm().viewMode(), c.expectedViewMode) << c.viewMode.toString().toStdString();
        // Even a value the model could not use must stay as it was, and an absent key must stay
        // absent.
        EXPECT_EQ(stored.value("library.sort"), c.sort);
        EXPECT_EQ(stored.value("library.viewMode"), c.viewMode);
    }
}

TEST_F(LibraryViewModelTest, SortAndViewModeAreRememberedEvenWhenUnchanged)
{
    QSignalSpy sortSpy(&vm(), &LibraryViewModel::sortChanged);
    // lastOpened is already the sort in use, so no signal comes, yet the choice is written: from
    // now on it is stored and no longer a mere default.
    vm().setSort(LibrarySort::lastOpened);
    EXPECT_EQ(settings.librarySort(), "lastOpened");
    EXPECT_EQ(sortSpy.count(), 0);
    vm().setSort(LibrarySort::created);
    vm().setViewMode(ViewMode::list);
    EXPECT_EQ(settings.libraryViewMode(), "list");
    vm().setViewMode(ViewMode::grid);
    // Of the two setSort() calls only the one to created changed anything, so one signal in all.
    EXPECT_EQ(sortSpy.count(), 1);

    // A second settings object on the same file shows that the choices reached the disk and not
    // only the object the model shares.
    const AppSettings reread = AppSettings::inFile(dir.file("settings.ini"));
    EXPECT_EQ(reread.librarySort(), "created");
    EXPECT_EQ(reread.libraryViewMode(), "grid");
    start();
    EXPECT_EQ(vm().sort(), LibrarySort::created);
    EXPECT_EQ(vm().viewMode(), ViewMode::grid);
}

TEST_F(LibraryViewModelTest, StartLoadsTheLibraryAndAFailedLoadOnlyLeavesAMessage)
{
    make("Plan");
    make("Notes");
    // titles() makes the model on its first use, after both boards exist, so its own first load
    // finds them without a reload.
    EXPECT_EQ(titles(), (std::vector<QString>{"Plan", "Notes"}));
    EXPECT_FALSE(vm().errorMessage());

    // Makes the repository's "boards" call fail. The new model must still be built, with an empty
    // list and the failure as its message.
    repository->failing = {"boards"};
    start();
    EXPECT_TRUE(vm().boards().empty());
    EXPECT_EQ(vm().errorMessage(), "boards failed");
}

TEST_F(LibraryViewModelTest, ADamagedRowHidesOnlyItselfAndIsReportedOnce)
{
    make("Plan");
    {
        // Another tool wrote an id as text.
        SQLite::Database db(dir.file("Library.sqlite").toStdString(), SQLite::OPEN_READWRITE);
        // The row goes in past the repository, with the id as text, so that reading it back fails
        // for this row alone.
        db.exec("INSERT INTO LibraryBoard (id, title, createdAt, modifiedAt, lastOpenedAt, isStarred, trashedAt, "
                "spaceID, previousSpaceID, sourceBoardID) VALUES ('0F8FAD5B-D9CB-469F-A165-70867728950E', "
                "'Odd', 1, 1, NULL, 0, NULL, NULL, NULL, NULL)");
    }
    EXPECT_EQ(titles(), (std::vector<QString>{"Plan"}));
    EXPECT_EQ(vm().errorMessage(), "The library holds 1 damaged entry that could not be shown.");

    // The damaged row is still in the store. With the message cleared, a second reload that
    // reported it again would show up here.
    vm().setErrorMessage(std::nullopt);
    vm().reload();
    EXPECT_EQ(titles(), (std::vector<QString>{"Plan"}));
    EXPECT_FALSE(vm().errorMessage());
}

TEST_F(LibraryViewModelTest, ReloadFindsMissingBundlesAndForgetsThemWhenTheyReturn)
{
    const auto plan = make("Plan");
    const auto gone = make("Gone");
    const auto trashed = make("Trashed");
    // The trashed state is saved straight to the rows, without the model. Trashed boards have
    // their bundles tested like the others.
    auto t = row(trashed.id);
    t.trashedAt = at(5);
    rows->saveBoard(t);
    const QString planJSON = QDir(store->bundlePath(plan.id)).filePath("board.json");
    const QByteArray bytes = fileBytes(planJSON);
    // Two ways to be missing: Plan keeps its folder but loses board.json, while the other two lose
    // the whole folder. Both must count.
    QFile::remove(planJSON);
    QDir(store->bundlePath(gone.id)).removeRecursively();
    QDir(store->bundlePath(trashed.id)).removeRecursively();

    vm().reload();
    // The test of the bundles answers after reload() has returned, so missing() is read only once
    // it has settled.
    ASSERT_TRUE(settle());
    EXPECT_EQ(vm().missing(), (QSet<QUuid>{plan.id, gone.id, trashed.id}));

    // Putting the same bytes back is enough to make Plan whole again; the next check must drop its
    // mark and keep the other two.
    QFile f(planJSON);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    vm().reload();
    ASSERT_TRUE(settle());
    EXPECT_EQ(vm().missing(), (QSet<QUuid>{gone.id, trashed.id}));
}

TEST_F(LibraryViewModelTest, ReloadRepairsTheSelectionAndTheSection)
{
    const auto a = make("A");
    const auto b = make("B");
    const auto c = make("C");
    vm().click(a.id, LibrarySelection::Mode::replace);
    // Extending from A to C takes in B between them, which the next check makes sure of before the
    // reloads begin.
    vm().click(c.id, LibrarySelection::Mode::extend);
    const auto whole = vm().selectionState();
    ASSERT_EQ(whole.ids, (QSet<QUuid>{a.id, b.id, c.id}));

    vm().reload(); // every id still there: anchor and cursor survive
    EXPECT_EQ(vm().selectionState(), whole);

    // The clicks were on A and C, which both survive, yet losing B clears anchor and cursor. They
    // are kept only when the whole selection is still there.
    rows->deleteBoard(b.id);
    vm().reload();
    EXPECT_EQ(vm().selectionState().ids, (QSet<QUuid>{a.id, c.id}));
    EXPECT_FALSE(vm().selectionState().anchor);
    EXPECT_FALSE(vm().selectionState().cursor);

    const auto space = service->createSpace("Work");
    vm().reload();
    vm().setSection(LibrarySection::space(space.id));
    vm().click(a.id, LibrarySelection::Mode::replace);
    // Deleting the shown space leaves the section pointing at nothing, so the reload must fall
    // back to home. The selection goes with it, although board A still exists.
    service->deleteSpace(space.id);
    vm().reload();
    EXPECT_EQ(vm().section(), LibrarySection::home());
    EXPECT_TRUE(vm().selectionState().ids.isEmpty());
}

TEST_F(LibraryViewModelTest, SettingTheSectionAlwaysEmptiesTheSelectionAndAChangeClosesTheBoard)
{
    const auto a = make("A");
    vm().click(a.id, LibrarySelection::Mode::replace);
    QSignalSpy sectionSpy(&vm(), &LibraryViewModel::sectionChanged);
    // Home is already shown, so no signal is sent, but the selection is emptied all the same.
    vm().setSection(LibrarySection::home());
    EXPECT_EQ(sectionSpy.count(), 0);
    EXPECT_TRUE(vm().selectionState().ids.isEmpty());

    vm().open(a.id);
    ASSERT_EQ(vm().openBoardID(), a.id);
    vm().setSection(LibrarySection::home()); // the section shown: nothing to close
    EXPECT_EQ(vm().openBoardID(), a.id);
    // A real change of section sends one signal and closes the open board, leaving the viewer
    // idle.
    vm().setSection(LibrarySection::starred());
    EXPECT_EQ(sectionSpy.count(), 1);
    EXPECT_FALSE(vm().openBoardID());
    EXPECT_TRUE(vm().viewer().state().isIdle());
}

TEST_F(LibraryViewModelTest, DerivedValuesOfTheOpenBoard)
{
    const auto space = service->createSpace("Work");
    const auto outside = make("Outside");
    const auto b10 = make("board 10", space.id);
    const auto b9 = make("Board 9", space.id);
    const auto trashed = make("a trashed", space.id);
    auto t = row(trashed.id);
    t.trashedAt = at(1);
    rows->saveBoard(t);

    // With no board open the siblings are the boards outside any space, under the title "Boards".
    // Those in Work do not appear.
    EXPECT_EQ(titles(vm().siblingBoards()), std::vector<QString>{"Outside"});
    EXPECT_EQ(vm().openBoardSpaceTitle(), "Boards");
    EXPECT_FALSE(vm().openBundleURL());
    EXPECT_EQ(vm().trashCount(), 1);

    vm().open(b10.id);
    // The open board is among its own siblings and the trashed one is not. Numbers in titles sort
    // by value, so 9 comes before 10 although "board 10" was made first.
    EXPECT_EQ(titles(vm().siblingBoards()), (std::vector<QString>{"Board 9", "board 10"}));
    EXPECT_EQ(vm().openBoardSpaceTitle(), "Work");
    EXPECT_EQ(vm().openBoardSection(), LibrarySection::space(space.id));
    EXPECT_EQ(vm().openBundleURL(), store->bundlePath(b10.id));
    (void)outside;
    (void)b9;
}

TEST_F(LibraryViewModelTest, OpenStampsLastOpenedButNotModified)
{
    const auto plan = make("Plan");
    // The clock steps with each reading, so setting it just before open() makes 100 the time of
    // the stamp.
    setClock(100);
    vm().open(plan.id);
    EXPECT_EQ(vm().openBoardID(), plan.id);
    EXPECT_EQ(vm().errorMessage(), std::nullopt);
    ASSERT_NE(document(), nullptr);
    EXPECT_EQ(document()->board().title, "Plan");
    EXPECT_EQ(row(plan.id).lastOpenedAt, at(100));
    EXPECT_EQ(row(plan.id).modifiedAt, plan.modifiedAt);
    EXPECT_EQ(vm().board(plan.id)->lastOpenedAt, at(100)); // reloaded
}

TEST_F(LibraryViewModelTest, TrashedOrUnknownBoardsDoNotOpen)
{
    const auto plan = make("Plan");
    auto t = row(plan.id);
    t.trashedAt = at(1);
    rows->saveBoard(t);
    vm().open(plan.id);
    // An id the library has never held is passed over as quietly as a trashed board: nothing opens
    // and no message appears.
    vm().open(uuid(999));
    EXPECT_FALSE(vm().openBoardID());
    EXPECT_FALSE(vm().errorMessage());
    EXPECT_TRUE(vm().viewer().state().isIdle());
}

TEST_F(LibraryViewModelTest, ABoardWithoutBoardJSONGoesIntoMissingWithoutReloadOrOpening)
{
    const auto notes = make("Notes");
    const auto plan = make("Plan");
    vm().open(notes.id);
    QFile::remove(QDir(store->bundlePath(plan.id)).filePath("board.json"));
    // The model has not loaded this board, so its list would grow from 2 to 3 if the failed open
    // reloaded the library.
    make("Made behind the model's back");

    vm().open(plan.id);
    EXPECT_EQ(vm().errorMessage(), "The files for Plan are missing from disk.");
    EXPECT_TRUE(vm().missing().contains(plan.id));
    // The files are looked for before the open board is released, so Notes stays open and loaded.
    EXPECT_EQ(vm().openBoardID(), notes.id);
    EXPECT_EQ(document()->board().title, "Notes");
    EXPECT_EQ(vm().boards().size(), 2u); // no reload
}

TEST_F(LibraryViewModelTest, AnUnreadableBoardReportsTheViewerMessageAndStampsNothing)
{
    const auto plan = make("Plan");
    const QString json = QDir(store->bundlePath(plan.id)).filePath("board.json");
    QFile f(json);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("{ not json");
    f.close();

    vm().open(plan.id);
    ASSERT_TRUE(vm().errorMessage());
    // Only the start of the message is pinned, up to the bundle's folder name; what follows
    // describes the parse error.
    EXPECT_TRUE(
        vm().errorMessage()->startsWith("Could not open " + QFileInfo(store->bundlePath(plan.id)).fileName() + ": "))
        << vm().errorMessage()->toStdString();
    EXPECT_FALSE(vm().openBoardID());
    EXPECT_TRUE(vm().viewer().state().isIdle());
    // The stamp belongs to a successful open, so the row must still say that the board was never
    // opened.
    EXPECT_FALSE(row(plan.id).lastOpenedAt);
    // The damaged file must be left exactly as found, so that nothing of its content is lost by
    // trying to open it.
    EXPECT_EQ(fileBytes(json), "{ not json");
}

TEST_F(LibraryViewModelTest, CreateBoardOpensAnUntitledBoardAtOnceInTheShownSpace)
{
    const auto space = service->createSpace("Work");
    vm().reload();
    // The trash is no place for a new board, so there it is made outside any space; in a space
    // section it takes that space.
    for (const auto& section : {LibrarySection::trash(), LibrarySection::space(space.id)}) {
        vm().setSection(section);
        vm().createBoard();
        ASSERT_TRUE(vm().openBoardID());
        const auto entry = row(*vm().openBoardID());
        EXPECT_EQ(entry.title, "Untitled board");
        EXPECT_EQ(entry.spaceID, section == LibrarySection::trash() ? std::nullopt : std::optional(space.id));
        EXPECT_EQ(document()->board().title, "Untitled board");
        EXPECT_TRUE(vm().board(entry.id)); // the library knows it already
    }
}

TEST_F(LibraryViewModelTest, CreateBoardInOpenSpaceFollowsTheOpenBoard)
{
    const auto space = service->createSpace("Work");
    const auto inSpace = make("In", space.id);
    const auto outside = make("Out");
    vm().open(inSpace.id);
    // The section shown is home throughout, so the space can only have come from the open board.
    vm().createBoardInOpenSpace();
    EXPECT_EQ(row(*vm().openBoardID()).spaceID, space.id);
    vm().open(outside.id);
    vm().createBoardInOpenSpace();
    EXPECT_EQ(row(*vm().openBoardID()).spaceID, std::nullopt);
}

TEST_F(LibraryViewModelTest, CloseStampsModifiedOnlyAfterAnEdit)
{
    const auto plan = make("Plan");
    vm().open(plan.id);
    // If closing stamped the board without an edit, modifiedAt would become 50 instead of the time
    // it was made.
    setClock(50);
    vm().closeBoard();
    EXPECT_EQ(row(plan.id).modifiedAt, plan.modifiedAt);

    vm().open(plan.id);
    edit();
    setClock(60);
    vm().closeBoard();
    EXPECT_FALSE(vm().openBoardID());
    EXPECT_EQ(row(plan.id).modifiedAt, at(60));
    EXPECT_EQ(onDisk(plan.id).items.size(), 1u);
}

TEST_F(LibraryViewModelTest, EditsAnAutosaveAlreadyWroteStillStampModified)
{
    const auto plan = make("Plan");
    vm().open(plan.id);
    edit();
    document()->save(); // what the autosave does a second after the edit
    // With nothing left unsaved, this flag can no longer tell that the board was edited. The close
    // has to know it in another way, or the stamp would be lost.
    ASSERT_FALSE(document()->hasUnsavedChanges());
    setClock(70);
    vm().closeBoard();
    EXPECT_EQ(row(plan.id).modifiedAt, at(70));

    // Released by opening another board, not by a close.
    const auto notes = make("Notes");
    vm().open(plan.id);
    edit();
    document()->save();
    // The first reading after this is the stamp of the released board, which is why Plan gets
    // exactly 80.
    setClock(80);
    vm().open(notes.id);
    EXPECT_EQ(row(plan.id).modifiedAt, at(80));
    EXPECT_EQ(vm().openBoardID(), notes.id);
}

TEST_F(LibraryViewModelTest, CloseWithNothingOpenDoesNotReload)
{
    // Builds the model before the board is made, so the list is empty and stays so unless
    // something reloads it.
    vm();
    make("Behind the model's back");
    QSignalSpy spy(&vm(), &LibraryViewModel::boardsChanged);
    vm().closeBoard();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(vm().boards().empty());
}

TEST_F(LibraryViewModelTest, SwitchToBoardClosesTheFirstBoardThenOpensTheSecond)
{
    const auto a = make("A");
    const auto b = make("B");
    vm().open(a.id);
    edit();
    QSignalSpy openSpy(&vm(), &LibraryViewModel::openBoardIDChanged);
    // Switching to the board that is already open does nothing at all: no signal, and the edit is
    // neither saved nor dropped.
    vm().switchToBoard(a.id);
    EXPECT_EQ(openSpy.count(), 0);
    EXPECT_TRUE(document()->hasUnsavedChanges());

    setClock(90);
    vm().switchToBoard(b.id);
    EXPECT_EQ(vm().openBoardID(), b.id);
    EXPECT_EQ(openSpy.count(), 2); // through the library for an instant
    // The clock gives 90 only once, so the first board's stamp is taken before the second board's
    // opening reads the time.
    EXPECT_EQ(row(a.id).modifiedAt, at(90));
    EXPECT_EQ(onDisk(a.id).items.size(), 1u);
}

// A board whose save fails is never let go: every road that would release it
// stops, keeps it open and asks; Retry finishes the road once saving works.
TEST_F(LibraryViewModelTest, AnUnsavableBoardStaysOpenOnEveryRoadUntilRetryOrDiscard)
{
    const auto plan = make("Plan");
    const auto other = make("Other");
    const QString csv = dir.write("Tasks.csv", "Title,Status\nWrite,To Do\n");
    struct Road {
        const char* name;
        std::function<void()> run;
    };
    // Each of these would release the open board, by closing it, replacing it or changing the
    // section, so each must save it first.
    const std::vector<Road> roads{
        {"close", [&] { vm().closeBoard(); }},
        {"switch", [&] { vm().switchToBoard(other.id); }},
        {"open", [&] { vm().open(other.id); }},
        {"new board", [&] { vm().createBoard(); }},
        {"new board in space", [&] { vm().createBoardInOpenSpace(); }},
        {"section", [&] { vm().setSection(LibrarySection::recent()); }},
        {"import", [&] { vm().importTableCSV(csv); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        // The section road ends in recent once its retry succeeds; going back to home lets every
        // round start from the same place.
        vm().setSection(LibrarySection::home());
        vm().open(plan.id);
        edit();
        // Taken after the edit but before any save, so a difference at the end of the round proves
        // that the retry wrote the edit.
        const auto before = fileBytes(QDir(store->bundlePath(plan.id)).filePath("board.json"));
        failSaves = true;
        road.run();
        EXPECT_EQ(vm().openBoardID(), plan.id);
        ASSERT_NE(document(), nullptr);
        EXPECT_EQ(document()->board().title, "Plan");
        EXPECT_EQ(vm().saveFailure(), "The disk is full: " + store->bundlePath(plan.id));

        vm().retrySave(); // still failing: still open, asked again
        EXPECT_EQ(vm().openBoardID(), plan.id);
        EXPECT_TRUE(vm().saveFailure());

        failSaves = false;
        // Saving works again, so the retry saves the board and then carries on with the road that
        // was stopped.
        vm().retrySave();
        EXPECT_FALSE(vm().saveFailure());
        // Where the road leads differs: no board, Other or a new one. Common to all is that Plan
        // has been let go.
        EXPECT_NE(vm().openBoardID(), plan.id);
        EXPECT_NE(fileBytes(QDir(store->bundlePath(plan.id)).filePath("board.json")), before);
        // Closes whatever the road opened, so that the next round does not begin with a different
        // board to release.
        vm().closeBoard();
    }
}

// The save that fails on the way out is the window's question from its first
// moment (the board's own alert must not come up beside it), and each answer
// ends it with the document's error, so nothing is left to ask again.
TEST_F(LibraryViewModelTest, AFailedSaveOnTheWayOutIsAskedAboutOnceByTheWindow)
{
    const auto plan = make("Plan");
    const auto other = make("Other");
    struct Road {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Road> roads{
        {"close", [&] { vm().closeBoard(); }},
        {"switch", [&] { vm().switchToBoard(other.id); }},
        {"quit", [&] { vm().requestQuit([] {}); }},
    };
    struct Answer {
        const char* name;
        std::function<void()> give;
        bool staysOpen;
    };
    const std::vector<Answer> answers{
        {"cancel", [&] { vm().keepUnsavedBoard(); }, true},
        {"discard", [&] { vm().discardUnsavedBoard(); }, false},
    };
    for (const auto& road : roads)
        for (const auto& answer : answers) {
            SCOPED_TRACE(std::string(road.name) + ", " + answer.name);
            // After a cancel Plan is still open with its edit. Saving works again by now, so this
            // close writes it and the next round starts with nothing open.
            vm().closeBoard();
            vm().open(plan.id);
            edit();
            failSaves = true;
            std::vector<bool> askedWhenTheErrorCame;
            // The connection ends with this object at the close of each round, before the vector
            // it writes to is gone.
            QObject round;
            // Runs at the moment the document reports its error and notes whether the window is
            // already asking. An entry of false would mean that the board's own alert could come
            // up too.
            QObject::connect(document(), &BoardDocument::saveErrorChanged, &round, [&] {
                if (document()->saveError())
                    askedWhenTheErrorCame.push_back(vm().asksAboutSaveFailure());
            });
            QSignalSpy asks(&vm(), &LibraryViewModel::asksAboutSaveFailureChanged);
            road.run();
            EXPECT_EQ(askedWhenTheErrorCame, std::vector<bool>{true});
            EXPECT_TRUE(vm().asksAboutSaveFailure());
            // One change, from not asking to asking. A count above 1 would mean that the question
            // was withdrawn and put again on the way.
            EXPECT_EQ(asks.count(), 1); // no moment between the release and the question

            vm().retrySave(); // fails again: asked again, still by the window
            EXPECT_EQ(askedWhenTheErrorCame, (std::vector<bool>{true, true}));
            EXPECT_TRUE(vm().asksAboutSaveFailure());

            answer.give();
            EXPECT_FALSE(vm().asksAboutSaveFailure());
            EXPECT_FALSE(vm().saveFailure());
            // After cancel Plan must still be the open board; after discard it must not be,
            // wherever the road led.
            EXPECT_EQ(vm().openBoardID() == plan.id, answer.staysOpen);
            if (answer.staysOpen) {
                EXPECT_FALSE(document()->saveError()); // nothing left for the board's own alert
                EXPECT_TRUE(document()->hasUnsavedChanges());
            }
            failSaves = false;
        }
}

TEST_F(LibraryViewModelTest, DiscardLetsTheUnsavedBoardGoAndFinishesTheRoad)
{
    const auto plan = make("Plan");
    const auto other = make("Other");
    vm().open(plan.id);
    edit();
    const auto before = fileBytes(QDir(store->bundlePath(plan.id)).filePath("board.json"));
    failSaves = true;
    vm().switchToBoard(other.id);
    ASSERT_TRUE(vm().saveFailure());
    // Saving would succeed from here on, so the unchanged bytes below prove that discarding does
    // not try to save.
    failSaves = false;
    vm().discardUnsavedBoard();
    EXPECT_FALSE(vm().saveFailure());
    EXPECT_EQ(vm().openBoardID(), other.id);
    EXPECT_EQ(fileBytes(QDir(store->bundlePath(plan.id)).filePath("board.json")), before);
    // The edit was thrown away, so the board does not count as modified either.
    EXPECT_EQ(row(plan.id).modifiedAt, plan.modifiedAt);
}

TEST_F(LibraryViewModelTest, QuitWaitsForTheBoardToBeSavedOrDiscarded)
{
    const auto plan = make("Plan");
    int quits = 0;
    vm().requestQuit([&] { ++quits; });
    EXPECT_EQ(quits, 1); // nothing open

    vm().open(plan.id);
    edit();
    failSaves = true;
    // The callback is held back while the save fails. Neither this request nor the failed retry
    // may run it, so the count stays at 1.
    vm().requestQuit([&] { ++quits; });
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(vm().saveFailure());
    vm().retrySave();
    EXPECT_EQ(quits, 1);
    vm().discardUnsavedBoard();
    // Discarding finishes the pending quit and runs its callback once, taking the count from 1 to
    // 2.
    EXPECT_EQ(quits, 2);
    EXPECT_FALSE(vm().openBoardID());

    failSaves = false;
    vm().open(plan.id);
    edit();
    vm().requestQuit([&] { ++quits; });
    EXPECT_EQ(quits, 3);
    // One item, not two: the edit discarded earlier never reached the disk, and this one was saved
    // before the callback ran.
    EXPECT_EQ(onDisk(plan.id).items.size(), 1u);
}

// The viewer lets go of the open board before it reads the next one; when that
// one cannot be read, the window must not go on claiming the first is open.
TEST_F(LibraryViewModelTest, AFailedOpenAfterAnotherBoardLeavesNoBoardOpen)
{
    const auto plan = make("Plan");
    const auto broken = make("Broken");
    QFile json(QDir(store->bundlePath(broken.id)).filePath("board.json"));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Valid JSON but an array, not a board, so the file is there and the open fails only when it
    // is read.
    json.write("[]");
    json.close();

    vm().open(plan.id);
    // Gives Plan something to save, so that its release before the failed read can be seen on
    // disk.
    edit();
    vm().open(broken.id);
    EXPECT_TRUE(vm().errorMessage());
    EXPECT_FALSE(vm().openBoardID());
    EXPECT_TRUE(vm().viewer().state().isIdle());
    EXPECT_EQ(onDisk(plan.id).items.size(), 1u); // saved on the way out
}
