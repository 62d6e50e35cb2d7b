/*
 * Builds the view model and moves the window from board to board: opening, closing, switching,
 * creating, quitting. Letting a board go may need a save; when that fails, the operation stops
 * with a closure in resumeAfterSave_ and a question in saveFailure_, which retrySave,
 * discardUnsavedBoard or keepUnsavedBoard answers. The callers of closeBoard learn of such a
 * failure by finding openBoardID_ still set.
 */
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"

#include "core/Document/BoardDocument.h"
#include "core/Library/LibraryService.h"
#include "core/LibraryWindow/ViewModel/MissingBundleCheck.h"
#include "core/Model/Files/LibraryError.h"

#include <utility>

namespace zuvo {

namespace {

const QString untitledBoard = QStringLiteral("Untitled board");
const QString unknownSaveFailure = QStringLiteral("The board could not be saved.");

} // namespace

LibraryViewModel::LibraryViewModel(std::shared_ptr<LibraryService> service, AppSettings& settings,
                                   BoardPasteModelFactory pasteModels, std::shared_ptr<AccessScope> access,
                                   BoardViewerViewModel::Writer writer, QObject* parent)
    : QObject(parent), service_(std::move(service)), settings_(settings),
      viewer_(std::make_unique<BoardViewerViewModel>(std::move(pasteModels), std::move(access), std::move(writer)))
{
    // Has to come first: loadStoredChoices ends in a reload, and without bundleCheck_ that reload
    // would test every board on this thread.
    makeBundleCheck();
    loadStoredChoices();
}

// Defined here, where MissingBundleCheck is a complete type; the header only forward-declares what
// bundleCheck_ owns.
LibraryViewModel::~LibraryViewModel() = default;

BoardDocument* LibraryViewModel::openDocument() const
{
    const auto& state = viewer_->state();
    return state.isLoaded() ? state.document : nullptr;
}

// Edits that an autosave already wrote count as much as unsaved ones.
bool LibraryViewModel::openBoardWasEdited() const
{
    const BoardDocument* document = openDocument();
    // Opened at revision 7 and now at 9, a board counts as edited even with nothing left to save.
    return document && (document->hasUnsavedChanges() || document->revision() != openedRevision_);
}

// Does not reload; both callers do so afterwards, which brings the new time into boards_.
void LibraryViewModel::stampModified(const QUuid& id)
{
    try {
        BoardEntry entry = service_->entry(id);
        entry.modifiedAt = service_->now();
        service_->repository().saveBoard(entry);
    } catch (const std::exception& e) {
        report(e);
    }
}

void LibraryViewModel::raiseSaveFailure(std::function<void()> resume)
{
    resumeAfterSave_ = std::move(resume);
    const BoardDocument* document = openDocument();
    setSaveFailure(document && document->saveError() ? *document->saveError() : unknownSaveFailure);
}

void LibraryViewModel::answerSaveFailure()
{
    if (BoardDocument* document = openDocument())
        document->clearSaveError();
    setSaveFailure(std::nullopt);
}

void LibraryViewModel::retrySave()
{
    if (!resumeAfterSave_)
        return;
    // Emptied before the call, because the resumed operation may fail again and store a new
    // closure that a later clearing would wipe.
    auto resume = std::exchange(resumeAfterSave_, nullptr);
    answerSaveFailure();
    resume(); // saves again on its way; fails into saveFailure once more if need be
}

void LibraryViewModel::discardUnsavedBoard()
{
    if (!resumeAfterSave_)
        return;
    auto resume = std::exchange(resumeAfterSave_, nullptr);
    answerSaveFailure();
    // openBoardID_ stays set here, so a resumed closeBoard still passes its first test, clears the
    // id and reloads.
    viewer_->discardAndClose();
    resume();
}

void LibraryViewModel::keepUnsavedBoard()
{
    if (!resumeAfterSave_)
        return;
    resumeAfterSave_ = nullptr;
    answerSaveFailure(); // the changes stay marked unsaved
}

void LibraryViewModel::requestQuit(std::function<void()> quit)
{
    closeBoard();
    if (openBoardID_) {
        // Replaces the closure closeBoard left, which would only close the board and never reach
        // quit.
        resumeAfterSave_ = [this, quit = std::move(quit)] { requestQuit(quit); };
        return;
    }
    quit();
}

void LibraryViewModel::open(const QUuid& id)
{
    const std::optional<BoardEntry> entry = board(id);
    if (!entry || entry->isTrashed())
        return;
    if (!service_->store().exists(id)) {
        markMissing(id);
        setErrorMessage(LibraryError::bundleMissing(entry->title).description());
        return;
    }

    // Both are read before the viewer takes the new board, while openDocument still gives the old
    // one that openedRevision_ belongs to.
    const std::optional<QUuid> previous = openBoardID_;
    const bool previousEdited = openBoardWasEdited();
    // A failed save of the board let go is asked about before the flag drops.
    setReleasingBoard(true);
    const bool released = viewer_->open(service_->store().bundlePath(id));
    if (!released)
        raiseSaveFailure([this, id] { open(id); });
    setReleasingBoard(false);
    if (!released)
        return;
    if (previous && previousEdited)
        stampModified(*previous);

    const auto& state = viewer_->state();
    if (state.isFailed()) {
        setErrorMessage(state.message);
        viewer_->close();
        // The viewer has let go of any board it held; the window must not claim otherwise.
        if (previous) {
            setOpenBoardID(std::nullopt);
            reloadReporting();
        }
        return;
    }
    // The baseline for openBoardWasEdited; a value left from the previous board would make an
    // untouched one look edited.
    openedRevision_ = state.document ? state.document->revision() : 0;

    try {
        BoardEntry opened = service_->entry(id);
        opened.lastOpenedAt = service_->now();
        service_->repository().saveBoard(opened);
    } catch (const std::exception& e) {
        // A failed write costs only the lastOpenedAt time; the board still counts as open.
        report(e);
    }
    setOpenBoardID(id);
    reloadReporting();
}

void LibraryViewModel::closeBoard()
{
    if (!openBoardID_)
        return;
    // Copied, since the field is cleared before stampModified needs the id.
    const QUuid id = *openBoardID_;
    const bool edited = openBoardWasEdited();
    setReleasingBoard(true);
    const bool released = viewer_->close();
    if (!released)
        raiseSaveFailure([this] { closeBoard(); });
    setReleasingBoard(false);
    if (!released)
        return;
    setOpenBoardID(std::nullopt);
    if (edited)
        stampModified(id);
    reloadReporting();
}

void LibraryViewModel::switchToBoard(const QUuid& id)
{
    if (openBoardID_ == id)
        return;
    closeBoard();
    if (openBoardID_) {
        // A retry or discard thus goes on to the target board instead of ending after the close.
        resumeAfterSave_ = [this, id] { switchToBoard(id); };
        return;
    }
    open(id);
}

void LibraryViewModel::createBoard()
{
    BoardEntry entry;
    try {
        entry = service_->createBoard(untitledBoard, spaceOfSection());
    } catch (const std::exception& e) {
        report(e);
        return;
    }
    // Needed before open, which looks the id up in boards_ and returns silently when it is not
    // there.
    reloadReporting();
    open(entry.id);
}

void LibraryViewModel::createBoardInOpenSpace()
{
    // Read before the close, which clears the openBoardID_ this answer depends on. After a failed
    // save the id is still set, so the resumed call finds the same space, and no board has been
    // created yet that a second run would double.
    const std::optional<QUuid> spaceID = openBoardSpaceID();
    closeBoard();
    if (openBoardID_) {
        resumeAfterSave_ = [this] { createBoardInOpenSpace(); };
        return;
    }
    BoardEntry entry;
    try {
        entry = service_->createBoard(untitledBoard, spaceID);
    } catch (const std::exception& e) {
        report(e);
        return;
    }
    reloadReporting();
    open(entry.id);
}

} // namespace zuvo
