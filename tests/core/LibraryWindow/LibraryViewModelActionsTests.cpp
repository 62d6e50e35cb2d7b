// Board actions, spaces and sections of the library view model.
#include "LibraryViewModelTestFixture.h"

#include <limits>

using namespace zuvo;
using namespace zuvo::test;

// An action on a board inside the selection covers the whole selection; on a board outside it,
// that board alone. Asking for the targets must not change the selection, hence the comparison
// with the snapshot.
TEST_F(LibraryViewModelTest, TargetIDsAreTheSelectionOnlyWhenItHoldsTheBoard)
{
    const auto a = make("A");
    const auto b = make("B");
    const auto c = make("C");
    vm().click(a.id, LibrarySelection::Mode::replace);
    vm().click(b.id, LibrarySelection::Mode::toggle);
    const auto selection = vm().selectionState();
    EXPECT_EQ(vm().targetIDs(b.id), (QSet<QUuid>{a.id, b.id}));
    EXPECT_EQ(vm().targetIDs(c.id), (QSet<QUuid>{c.id}));
    EXPECT_EQ(vm().selectionState(), selection);
}

TEST_F(LibraryViewModelTest, ClickAndKeyboardFollowTheShownOrderAndAlwaysNotify)
{
    // B is created first, so only the sort by name puts it between A and C, where the range
    // selection must pick it up.
    make("B");
    const auto a = make("A");
    const auto c = make("C");
    vm().setSort(LibrarySort::name);
    // The spy starts after the sort is set, so its count covers just the selection calls: four
    // clicks and one keyboard move make 5, including the click that changes nothing.
    QSignalSpy spy(&vm(), &LibraryViewModel::selectionStateChanged);
    vm().click(a.id, LibrarySelection::Mode::replace);
    vm().click(c.id, LibrarySelection::Mode::extend); // A..C by name holds B
    EXPECT_EQ(vm().selectionState().ids.size(), 3);
    vm().click(a.id, LibrarySelection::Mode::replace);
    vm().click(a.id, LibrarySelection::Mode::replace); // the same selection again
    // Extends from A by one row, so A and B are selected.
    vm().moveSelection(1, true);
    EXPECT_EQ(vm().selectionState().ids.size(), 2);
    EXPECT_EQ(spy.count(), 5);
}

TEST_F(LibraryViewModelTest, SetsOfBoardsAreWorkedThroughInLibraryOrder)
{
    const auto a = make("A");
    const auto b = make("B");
    const auto c = make("C");
    // The boards are selected as C, A, B on purpose. An id set has no order of its own, so the
    // copies must take theirs from the library list, giving A, B, C.
    vm().click(c.id, LibrarySelection::Mode::replace);
    vm().click(a.id, LibrarySelection::Mode::toggle);
    vm().click(b.id, LibrarySelection::Mode::toggle);
    const auto selection = vm().selectionState();

    vm().duplicate(vm().targetIDs(c.id));
    EXPECT_EQ(titles(), (std::vector<QString>{"A", "B", "C", "A copy", "B copy", "C copy"}));
    // Duplicating neither moves the selection to the copies nor opens one.
    EXPECT_EQ(vm().selectionState(), selection);
    EXPECT_FALSE(vm().openBoardID());
}

TEST_F(LibraryViewModelTest, AFailurePartWayThroughKeepsTheBoardsHandledBeforeIt)
{
    const auto a = make("A");
    const auto b = make("B");
    const QUuid unknown = uuid(999);

    // The unknown id produces the error, yet both real boards end up starred.
    vm().toggleStar({a.id, unknown, b.id});
    EXPECT_EQ(vm().errorMessage(), "That item no longer exists.");
    EXPECT_TRUE(vm().board(a.id)->isStarred);
    EXPECT_TRUE(vm().board(b.id)->isStarred);

    // Clears the earlier error, so that the check after the next toggle can only see an error from
    // that toggle.
    vm().setErrorMessage(std::nullopt);
    vm().toggleStar({a.id, b.id}); // all starred: all unstarred
    EXPECT_FALSE(vm().errorMessage());
    EXPECT_FALSE(vm().board(a.id)->isStarred || vm().board(b.id)->isStarred);

    vm().toggleStar({a.id});
    vm().toggleStar({a.id, b.id}); // mixed: all starred
    EXPECT_TRUE(vm().board(a.id)->isStarred && vm().board(b.id)->isStarred);
    // Starring must not count as an edit, so the modification time stays as it was when the board
    // was made.
    EXPECT_EQ(row(a.id).modifiedAt, a.modifiedAt);

    // A board removed behind the model's back stops the run where it stands.
    const auto c = make("C");
    // The reload comes before the row is deleted, so the model still lists B when the move begins.
    // In library order A is trashed, B fails, and C is not reached.
    vm().reload();
    rows->deleteBoard(b.id);
    vm().moveToTrash({a.id, b.id, c.id});
    EXPECT_EQ(vm().errorMessage(), "That item no longer exists.");
    EXPECT_TRUE(vm().board(a.id)->isTrashed());
    EXPECT_FALSE(vm().board(c.id)->isTrashed());
}

TEST_F(LibraryViewModelTest, TrashAndRestoreEmptyTheSelectionAndKeepTheSpace)
{
    const auto space = service->createSpace("Work");
    const auto a = make("A", space.id);
    const auto b = make("B");
    vm().click(a.id, LibrarySelection::Mode::replace);
    // Sets a known time just before the move, so the trash timestamp can be compared exactly.
    setClock(40);
    vm().moveToTrash({a.id});
    EXPECT_TRUE(vm().selectionState().ids.isEmpty());
    // Trashing clears the space but records it as the previous one, which is what restore uses
    // below.
    auto trashed = row(a.id);
    EXPECT_EQ(trashed.trashedAt, at(40));
    EXPECT_EQ(trashed.previousSpaceID, space.id);
    EXPECT_EQ(trashed.spaceID, std::nullopt);

    // Handling A a second time would record its now empty space as the previous one, so comparing
    // the whole row shows that the earlier record survived.
    vm().moveToTrash({a.id, b.id}); // a already in Trash stays as it was
    EXPECT_EQ(row(a.id), trashed);
    EXPECT_TRUE(row(b.id).isTrashed());

    vm().restore({a.id});
    EXPECT_EQ(row(a.id).spaceID, space.id);
    // The space is gone before A is trashed again, so restoring A must leave it with no space
    // instead of the deleted id.
    service->deleteSpace(space.id);
    vm().moveToTrash({a.id});
    vm().restore({a.id, b.id});
    EXPECT_EQ(row(a.id).spaceID, std::nullopt);
    EXPECT_FALSE(row(b.id).isTrashed());
}

TEST_F(LibraryViewModelTest, PermanentDeletionAsksOnlyForTrashedBoardsInLibraryOrder)
{
    const auto a = make("A");
    const auto b = make("B");
    const auto c = make("C");
    vm().moveToTrash({c.id, a.id});
    // B is not in Trash, so asking to delete it leaves nothing pending.
    vm().requestPermanentDelete({b.id});
    EXPECT_TRUE(vm().pendingDeletion().empty());
    // The ids are filtered and reordered: B is dropped because it is not trashed, and C, A becomes
    // A, C as in the library. Emptying the Trash gives the same list without being passed ids.
    vm().requestPermanentDelete({c.id, b.id, a.id});
    EXPECT_EQ(vm().pendingDeletion(), (std::vector<QUuid>{a.id, c.id}));
    vm().requestEmptyTrash();
    EXPECT_EQ(vm().pendingDeletion(), (std::vector<QUuid>{a.id, c.id}));

    // Selects the board that will survive, to show that confirming a deletion clears the whole
    // selection and not only the deleted ids.
    vm().click(b.id, LibrarySelection::Mode::replace);
    vm().confirmPermanentDelete(vm().pendingDeletion());
    EXPECT_TRUE(vm().pendingDeletion().empty());
    EXPECT_TRUE(vm().selectionState().ids.isEmpty());
    EXPECT_EQ(titles(), std::vector<QString>{"B"});
    // Permanent deletion also removes the bundles from disk, unlike removal from the library in
    // the next test.
    EXPECT_FALSE(QFileInfo::exists(store->bundlePath(a.id)));
    EXPECT_FALSE(QFileInfo::exists(store->bundlePath(c.id)));
}

TEST_F(LibraryViewModelTest, RemoveFromLibraryKeepsTheFolderAndDropsTheSelection)
{
    const auto a = make("A");
    const auto b = make("B");
    vm().click(a.id, LibrarySelection::Mode::replace);
    vm().click(b.id, LibrarySelection::Mode::toggle);
    // Only the removed id leaves the selection, so B stays selected. The folder and its board.json
    // remain on disk although the board is no longer listed.
    vm().removeFromLibrary(a.id);
    EXPECT_EQ(titles(), std::vector<QString>{"B"});
    EXPECT_EQ(vm().selectionState().ids, QSet<QUuid>{b.id});
    EXPECT_TRUE(QFileInfo::exists(QDir(store->bundlePath(a.id)).filePath("board.json")));
}

TEST_F(LibraryViewModelTest, MoveChangesOnlyTheSpace)
{
    const auto space = service->createSpace("Work");
    const auto a = make("A");
    const auto b = make("B", space.id);
    // B is trashed first, to check that moving a trashed board does not change its trash time or
    // bring it back.
    vm().moveToTrash({b.id});
    const auto trashed = row(b.id);
    vm().move({a.id, b.id}, space.id);
    EXPECT_EQ(row(a.id).spaceID, space.id);
    EXPECT_EQ(row(a.id).modifiedAt, a.modifiedAt);
    EXPECT_EQ(row(b.id).trashedAt, trashed.trashedAt);
    // Passing no space takes the board out of its space.
    vm().move({a.id}, std::nullopt);
    EXPECT_EQ(row(a.id).spaceID, std::nullopt);
}

TEST_F(LibraryViewModelTest, RenameRefusesBlankNamesAndKeepsTheDraft)
{
    const auto a = make("Plan");
    // Starting a rename fills the draft with the current title.
    vm().beginRename(a.id);
    EXPECT_EQ(vm().renamingBoard(), a.id);
    EXPECT_EQ(vm().renameDraft(), "Plan");
    vm().setRenameDraft("   ");
    // A refused commit still ends the rename and reports the error, but leaves the title and the
    // typed draft untouched.
    vm().commitRename(a.id);
    EXPECT_FALSE(vm().renamingBoard());
    EXPECT_EQ(vm().errorMessage(), "Enter a name.");
    EXPECT_EQ(vm().board(a.id)->title, "Plan");
    EXPECT_EQ(vm().renameDraft(), "   ");

    vm().setRenameDraft(" Roadmap ");
    // Committing works from the draft and the given id, with no new beginRename. The name is
    // trimmed, and the model and the file on disk must agree on it.
    vm().commitRename(a.id);
    EXPECT_EQ(vm().board(a.id)->title, "Roadmap");
    EXPECT_EQ(onDisk(a.id).title, "Roadmap");
}

// The open document writes its whole board on every save: it must carry the
// new title, or the next save would bring the old one back.
TEST_F(LibraryViewModelTest, RenamingTheOpenBoardRenamesItsDocumentToo)
{
    const auto a = make("Plan");
    vm().open(a.id);
    // Leaves one unsaved item in the open document, so the checks below can tell whether renaming
    // loses that edit or marks it as saved.
    edit();
    vm().setRenameDraft("Roadmap");
    vm().commitRename(a.id);
    // Must stop the test here if no document is open, because the following lines dereference it.
    ASSERT_NE(document(), nullptr);
    EXPECT_EQ(document()->board().title, "Roadmap");
    EXPECT_EQ(document()->board().items.size(), 1u);
    EXPECT_TRUE(document()->hasUnsavedChanges());
    document()->undo(); // undoes the note, not the title
    EXPECT_EQ(document()->board().title, "Roadmap");
    // Closing comes after the undo, so the file and the library row are checked once the document
    // has had its last chance to put the old title back.
    vm().closeBoard();
    EXPECT_EQ(onDisk(a.id).title, "Roadmap");
    EXPECT_EQ(row(a.id).title, "Roadmap");
}

TEST_F(LibraryViewModelTest, SectionTitles)
{
    const auto space = service->createSpace("Work");
    // The space was created through the service and not the model, so the model has to reload
    // before it can find the name.
    vm().reload();
    const std::vector<std::pair<LibrarySection, QString>> cases{
        {LibrarySection::home(), "Boards"},        {LibrarySection::recent(), "Recent"},
        {LibrarySection::starred(), "Starred"},    {LibrarySection::trash(), "Trash"},
        {LibrarySection::space(space.id), "Work"},
    };
    for (const auto& [section, title] : cases) {
        vm().setSection(section);
        EXPECT_EQ(vm().sectionTitle(), title);
    }
    // A space id the model does not know falls back to a generic title.
    vm().setSection(LibrarySection::space(uuid(777)));
    EXPECT_EQ(vm().sectionTitle(), "Space");
}

TEST_F(LibraryViewModelTest, StepSectionWalksTheSidebarOrder)
{
    const auto work = service->createSpace("Work");
    const auto home = service->createSpace("Home ideas");
    vm().reload();
    struct Case {
        LibrarySection from;
        std::int64_t delta;
        bool includeSpaces;
        LibrarySection to;
    };
    // The full order is Home, Recent, Starred, Work, Home ideas, Trash, so -2 from Trash lands on
    // Work. With spaces left out, Starred steps straight to Trash, and a step from a space counts
    // from Home, so +1 gives Recent. Steps past either end stop there, even for the largest and
    // smallest 64-bit values.
    const std::vector<Case> cases{
        {LibrarySection::starred(), 1, true, LibrarySection::space(work.id)},
        {LibrarySection::starred(), 1, false, LibrarySection::trash()},
        {LibrarySection::space(home.id), 1, true, LibrarySection::trash()},
        {LibrarySection::space(home.id), 1, false, LibrarySection::recent()},
        {LibrarySection::trash(), -2, true, LibrarySection::space(work.id)},
        {LibrarySection::recent(), -100, true, LibrarySection::home()},
        {LibrarySection::home(), std::numeric_limits<std::int64_t>::max(), true, LibrarySection::trash()},
        {LibrarySection::home(), std::numeric_limits<std::int64_t>::min(), true, LibrarySection::home()},
    };
    for (const auto& c : cases) {
        vm().setSection(c.from);
        vm().stepSection(c.delta, c.includeSpaces);
        EXPECT_EQ(vm().section(), c.to) << c.delta;
    }
}

TEST_F(LibraryViewModelTest, StepAgainstAnEndOnlyClosesTheBoard)
{
    const auto a = make("A");
    vm().click(a.id, LibrarySelection::Mode::replace);
    vm().open(a.id);
    const auto selection = vm().selectionState();
    // Attached after the board is opened, so it reports only what the step does. Stepping up from
    // the top must emit no section change and keep the selection, yet still close the open board.
    QSignalSpy sectionSpy(&vm(), &LibraryViewModel::sectionChanged);
    vm().stepSection(-1, true);
    EXPECT_EQ(sectionSpy.count(), 0);
    EXPECT_EQ(vm().selectionState(), selection);
    EXPECT_FALSE(vm().openBoardID());
}

TEST_F(LibraryViewModelTest, SpaceDialogsCreateRenameAndDelete)
{
    // The draft is trimmed on commit, and a successful commit also closes the dialog and switches
    // to the new space.
    vm().setSpaceDraft("  Work \n");
    vm().setIsCreatingSpace(true);
    vm().commitCreateSpace();
    EXPECT_FALSE(vm().isCreatingSpace());
    ASSERT_EQ(vm().spaces().size(), 1u);
    const auto work = vm().spaces()[0];
    EXPECT_EQ(work.name, "Work");
    EXPECT_EQ(vm().section(), LibrarySection::space(work.id));

    vm().setSpaceDraft("Later");
    vm().commitCreateSpace();
    ASSERT_EQ(vm().spaces().size(), 2u);
    EXPECT_EQ(vm().spaces()[1].name, "Later");
    // A later space gets a higher sort order, which places it after the existing ones.
    EXPECT_GT(vm().spaces()[1].sortOrder, work.sortOrder);

    vm().setSpaceDraft(" ");
    // Remembered so that the refused blank name can be shown to add no space and leave the section
    // where it was.
    const auto section = vm().section();
    vm().commitCreateSpace();
    EXPECT_EQ(vm().errorMessage(), "Enter a name.");
    EXPECT_EQ(vm().spaces().size(), 2u);
    EXPECT_EQ(vm().section(), section);

    vm().setSpaceDraft("Job");
    vm().setRenamingSpace(work.id);
    vm().commitRenameSpace(work.id);
    EXPECT_FALSE(vm().renamingSpace());
    EXPECT_EQ(vm().spaceName(work.id), "Job");
    // Renaming an unknown id reports an error instead of passing silently.
    vm().commitRenameSpace(uuid(999));
    EXPECT_EQ(vm().errorMessage(), "That item no longer exists.");

    const auto board = make("In work", work.id);
    // The space being deleted must be the current section, so that the test can see the model fall
    // back to Home. Its board survives without a space and is listed there.
    vm().setSection(LibrarySection::space(work.id));
    vm().setPendingSpaceDeletion(work.id);
    vm().confirmDeleteSpace(work.id);
    EXPECT_FALSE(vm().pendingSpaceDeletion());
    EXPECT_EQ(vm().section(), LibrarySection::home());
    EXPECT_EQ(vm().board(board.id)->spaceID, std::nullopt);
    EXPECT_EQ(titles(vm().shownBoards()), std::vector<QString>{"In work"});
}

TEST_F(LibraryViewModelTest, ObservedFieldsSignalOnlyRealChanges)
{
    vm();
    QSignalSpy search(&vm(), &LibraryViewModel::searchChanged);
    QSignalSpy importing(&vm(), &LibraryViewModel::isImportingBoardChanged);
    QSignalSpy errors(&vm(), &LibraryViewModel::errorMessageChanged);
    QSignalSpy focus(&vm(), &LibraryViewModel::searchFocusRequestsChanged);
    // Each setter is called twice with the same value, and the second call must stay silent, so
    // each of these spies ends at 1.
    vm().setSearch("plan");
    vm().setSearch("plan");
    vm().setIsImportingBoard(true);
    vm().setIsImportingBoard(true);
    vm().setErrorMessage("x");
    vm().setErrorMessage("x");
    // Focus requests are counted rather than stored as a flag, so a repeated request is itself a
    // change and signals again.
    vm().requestSearchFocus();
    vm().requestSearchFocus();
    EXPECT_EQ(search.count(), 1);
    EXPECT_EQ(importing.count(), 1);
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(focus.count(), 2);
    EXPECT_EQ(vm().searchFocusRequests(), 2);
}
