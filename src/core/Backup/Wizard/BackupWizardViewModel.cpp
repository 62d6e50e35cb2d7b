/*
 * Holds the state behind the backup wizard: it lists the boards, keeps ticks and filters, starts a
 * backup run and turns the run's callbacks into fields with change signals. The step goes from
 * loading to pick when a listing succeeds, to backup when a run starts and to done when it ends,
 * be it finished, failed or cancelled. Records are kept by board id, and the counts and problem
 * lists are worked out from them against the queue of the run. The two coroutines work on local
 * copies and a QPointer, since the model may be destroyed while they wait.
 */
#include "core/Backup/Wizard/BackupWizardViewModel.h"

#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Miro/Transport/MiroTransportError.h"

#include <QPointer>

#include <algorithm>

namespace zuvo {

namespace {

template <typename T, typename Signal> void assign(BackupWizardViewModel* model, T& field, T value, Signal changed)
{
    // An equal value sends no signal, so a listener that sets the same value again starts no loop.
    if (field == value)
        return;
    field = std::move(value);
    // The field is set first, so listeners read the new value.
    emit(model->*changed)();
}

const QString& idOfSummary(const MiroBoardSummary& board) { return board.id; }

// Ticked when every board is, none when no board is.
template <typename Boards, typename IDOf>
TickState tickStateIn(const std::set<QString>& ticked, const Boards& boards, IDOf idOf)
{
    const auto count = std::count_if(boards.begin(), boards.end(),
                                     [&](const auto& board) { return ticked.count(idOf(board)) > 0; });
    // This test comes first so that an empty list gives none; 0 of 0 would otherwise pass as all.
    // With 2 of 3 ticked the result is some.
    if (count == 0)
        return TickState::none;
    return count == static_cast<std::ptrdiff_t>(boards.size()) ? TickState::all : TickState::some;
}

// Unticks every board when all are ticked, else ticks them all.
template <typename Boards, typename IDOf> void toggleIn(std::set<QString>& ticked, const Boards& boards, IDOf idOf)
{
    // Read once before the first change. With 2 of 3 ticked, all three become ticked, and the next
    // call unticks them; ticks of boards outside the list stay.
    const bool untick = tickStateIn(ticked, boards, idOf) == TickState::all;
    for (const auto& board : boards) {
        if (untick)
            ticked.erase(idOf(board));
        else
            ticked.insert(idOf(board));
    }
}

std::vector<MiroBoardSummary> newestFirst(std::vector<MiroBoardSummary> boards)
{
    std::stable_sort(boards.begin(), boards.end(), &MiroBoardSummary::newestFirst);
    return boards;
}

} // namespace

BackupWizardViewModel::BackupWizardViewModel(bool isMiroInstalled, std::shared_ptr<MiroBoardListing> listing,
                                             MiroBackupRunner runner, std::function<void()> onLibraryChange,
                                             std::shared_ptr<ProcessActivity> activity, QObject* parent)
    : QObject(parent), isMiroInstalled_(isMiroInstalled), listing_(std::move(listing)), runner_(std::move(runner)),
      onLibraryChange_(std::move(onLibraryChange)), activity_(std::move(activity)),
      listingCancellation_(std::make_shared<MiroCancellation>())
{
}

BackupWizardViewModel::~BackupWizardViewModel()
{
    // A listing in flight has no one left to report to; a backup run is
    // cancelled by its window, not here.
    listingCancellation_->cancel();
}

void BackupWizardViewModel::setStep(BackupWizardStep step)
{
    assign(this, step_, step, &BackupWizardViewModel::stepChanged);
}

void BackupWizardViewModel::setErrorMessage(std::optional<QString> message)
{
    assign(this, errorMessage_, std::move(message), &BackupWizardViewModel::errorMessageChanged);
}

void BackupWizardViewModel::setTicked(std::set<QString> ticked)
{
    assign(this, ticked_, std::move(ticked), &BackupWizardViewModel::tickedChanged);
}

void BackupWizardViewModel::setSearch(const QString& search)
{
    assign(this, search_, search, &BackupWizardViewModel::searchChanged);
}

void BackupWizardViewModel::setScope(BoardScope scope)
{
    assign(this, scope_, scope, &BackupWizardViewModel::scopeChanged);
}

QCoro::Task<void> BackupWizardViewModel::loadBoards()
{
    setStep(BackupWizardStep::loading);
    setErrorMessage(std::nullopt);
    // The listing may outlast the model, so the wait uses local copies, and this pointer tells
    // afterwards whether the model is still there.
    const QPointer<BackupWizardViewModel> self(this);
    const std::shared_ptr<MiroBoardListing> listing = listing_;
    // cancelListing cancels this handle and puts a fresh one in the member, so a test of the
    // member after the wait would miss the cancellation.
    const std::shared_ptr<MiroCancellation> cancellation = listingCancellation_;
    std::vector<MiroBoardSummary> listed;
    std::optional<QString> failure;
    try {
        QCoro::Task<std::vector<MiroBoardSummary>> listing_task = listing->listBoards(cancellation);
        listed = co_await std::move(listing_task);
    } catch (const Error& e) {
        failure = e.description();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // No member may be touched before this test. After a cancelled listing the message is already
    // set by cancelListing, or a newer listing owns the state.
    if (!self || cancellation->isCancelled())
        co_return;
    // The step stays at loading with the message set, and the earlier boards and ticks are kept.
    if (failure) {
        setErrorMessage(failure);
        co_return;
    }
    std::vector<MiroBoardSummary> sorted = newestFirst(std::move(listed));
    // An unchanged list keeps its grouping and folded texts and sends no signal.
    if (sorted != boards_) {
        boards_ = std::move(sorted);
        // The grouping and both folded lists go by position in boards_, so they are rebuilt
        // together with it; visibleSpaces uses one index for them all.
        grouping_ = MiroSpaceGrouping::of(boards_);
        foldedTitles_.clear();
        foldedSpaces_.clear();
        for (const MiroBoardSummary& board : boards_) {
            foldedTitles_.push_back(board.title.toCaseFolded());
            // A board without a space adds an empty text, which keeps this list as long as
            // boards_.
            foldedSpaces_.push_back(board.spaceName.value_or(QString()).toCaseFolded());
        }
        emit boardsChanged();
    }
    // Each successful listing starts the ticks afresh from the boards marked isMine, even when the
    // list itself did not change.
    std::set<QString> mine;
    for (const MiroBoardSummary& board : boards_)
        if (board.isMine)
            mine.insert(board.id);
    setTicked(std::move(mine));
    setStep(BackupWizardStep::pick);
}

void BackupWizardViewModel::cancelListing()
{
    // A message during loading means that the listing has already failed or been cancelled, so
    // there is nothing to stop.
    if (step_ != BackupWizardStep::loading || errorMessage_)
        return;
    // The listing in flight sees its own handle cancelled and reports nothing;
    // the next one gets a fresh handle.
    listingCancellation_->cancel();
    listingCancellation_ = std::make_shared<MiroCancellation>();
    setErrorMessage(QStringLiteral("The listing was cancelled."));
}

std::vector<MiroSpaceGrouping::Selection> BackupWizardViewModel::visibleSpaces() const
{
    // Matched against texts folded once per listing: a plain search per
    // board, no case folding on each keystroke.
    const QString text = search_.trimmed().toCaseFolded();
    std::vector<std::size_t> shown;
    for (std::size_t at = 0; at < boards_.size(); ++at) {
        if (scope_ == BoardScope::mine && !boards_[at].isMine)
            continue;
        // A match in the title or in the space name is enough: " ROAD " becomes "road" and finds
        // "Roadmap". An empty search lets every board of the scope through.
        if (!text.isEmpty() && !foldedTitles_[at].contains(text) && !foldedSpaces_[at].contains(text))
            continue;
        shown.push_back(at);
    }
    return grouping_.select(shown); // boards_ is newest first
}

std::vector<MiroSpaceGroup> BackupWizardViewModel::visibleGroups() const
{
    return grouping_.groupsOf(boards_, visibleSpaces());
}

TickState BackupWizardViewModel::tickState(const MiroSpaceGroup& group) const
{
    return tickStateIn(ticked_, group.boards, idOfSummary);
}

TickState BackupWizardViewModel::tickState(const MiroSpaceGrouping::Selection& space) const
{
    // A selection holds positions in boards_, so it must not be used after a new listing has
    // replaced them.
    return tickStateIn(ticked_, space.boards, [this](std::size_t at) -> const QString& { return boards_[at].id; });
}

void BackupWizardViewModel::toggleSpace(const MiroSpaceGroup& group)
{
    toggleIn(ticked_, group.boards, idOfSummary);
    // toggleIn changes the set in place and not through assign, so the signal has to be sent here.
    emit tickedChanged();
}

void BackupWizardViewModel::toggleSpace(const MiroSpaceGrouping::Selection& space)
{
    toggleIn(ticked_, space.boards, [this](std::size_t at) -> const QString& { return boards_[at].id; });
    emit tickedChanged();
}

void BackupWizardViewModel::toggleBoard(const QString& boardID)
{
    // erase returns 0 when the id was not ticked, and only then is it added.
    if (ticked_.erase(boardID) == 0)
        ticked_.insert(boardID);
    emit tickedChanged();
}

void BackupWizardViewModel::chooseFolderAndBackUp(const QString& folder)
{
    assign(this, folder_, std::optional(folder), &BackupWizardViewModel::folderChanged);
    std::vector<MiroBoardSummary> picked;
    // Goes through all listed boards, not just the visible ones: a board that was ticked and then
    // hidden by the search or the scope is backed up too.
    for (const MiroBoardSummary& board : boards_)
        if (ticked_.count(board.id))
            picked.push_back(board);
    assign(this, picked_, std::move(picked), &BackupWizardViewModel::pickedChanged);
    // With nothing ticked this returns at once, and the step stays as it is.
    startBackup(picked_);
}

void BackupWizardViewModel::startBackup(const std::vector<MiroBoardSummary>& boards)
{
    if (!folder_ || boards.empty())
        return;
    assign(this, queue_, newestFirst(boards), &BackupWizardViewModel::queueChanged);
    // What the last run left is cleared before the step changes, so a view that opens on the
    // backup step finds no old records or messages.
    assign(this, records_, Records{}, &BackupWizardViewModel::recordsChanged);
    assign(this, imageProgress_, std::optional<MiroImageProgress>{}, &BackupWizardViewModel::imageProgressChanged);
    assign(this, wasCancelled_, false, &BackupWizardViewModel::wasCancelledChanged);
    setErrorMessage(std::nullopt);
    assign(this, notice_, std::optional<QString>{}, &BackupWizardViewModel::noticeChanged);
    setStep(BackupWizardStep::backup);
    // runBackup copies this handle before its first wait, so it has to be in place before the
    // call.
    task_ = std::make_shared<MiroCancellation>();
    runBackup(*folder_); // runs on, the model tracks it through task_
}

QCoro::Task<void> BackupWizardViewModel::runBackup(QString folder)
{
    const QPointer<BackupWizardViewModel> self(this);
    const std::shared_ptr<MiroCancellation> cancellation = task_;
    const std::shared_ptr<ProcessActivity> activity = activity_;
    // The run works on these copies, so it can go on when the model is gone or its queue has
    // changed.
    const MiroBackupRunner runner = runner_;
    const std::vector<MiroBoardSummary> queue = queue_;
    running_ = true;
    if (activity)
        activity->begin(QStringLiteral("Backing up Miro boards"));

    MiroBackupCallbacks callbacks;
    // The callbacks hold the guarded pointer instead of this, because the run may still report
    // after the model is destroyed.
    callbacks.onImageProgress = [self](const std::optional<MiroImageProgress>& progress) {
        if (self)
            self->imageProgressUpdated(progress);
    };
    callbacks.onRecord = [self](const MiroBackupRecord& record) {
        if (self)
            self->recordUpdated(record);
    };
    callbacks.onNotice = [self](const QString& notice) {
        if (self)
            assign(self.data(), self->notice_, std::optional(notice), &BackupWizardViewModel::noticeChanged);
    };
    bool cancelled = false;
    std::optional<QString> failure;
    try {
        QCoro::Task<void> running = runner.run(queue, folder, callbacks, cancellation);
        co_await std::move(running);
    } catch (const MiroTransportError& e) {
        // A cancelled run sets wasCancelled_ and leaves no error message.
        cancelled = e.kind() == MiroTransportError::Kind::cancelled;
        if (!cancelled)
            failure = e.description();
    } catch (const Error& e) {
        failure = e.description();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // Comes before the test of self and uses the local copy; otherwise a model destroyed during
    // the run would leave the activity begun and never ended.
    if (activity)
        activity->end();
    if (!self)
        co_return;
    running_ = false;
    if (cancelled)
        assign(this, wasCancelled_, true, &BackupWizardViewModel::wasCancelledChanged);
    else if (failure)
        setErrorMessage(failure);
    // Also called after a failed or cancelled run, since boards may have reached the library
    // before it stopped.
    if (onLibraryChange_)
        onLibraryChange_();
    // Set last, so listeners of the step already find the outcome in place.
    setStep(BackupWizardStep::done);
}

void BackupWizardViewModel::imageProgressUpdated(const std::optional<MiroImageProgress>& progress)
{
    assign(this, imageProgress_, progress, &BackupWizardViewModel::imageProgressChanged);
}

void BackupWizardViewModel::recordUpdated(const MiroBackupRecord& record)
{
    // A board can be recorded twice in a run, after its capture and after its images; the later
    // record replaces the earlier one.
    records_[record.board.id] = record;
    emit recordsChanged();
    if (onLibraryChange_)
        onLibraryChange_();
}

void BackupWizardViewModel::backToPick()
{
    // Does nothing in the other steps, so a run in progress is not left this way.
    if (step_ == BackupWizardStep::done)
        setStep(BackupWizardStep::pick);
}

const MiroBackupRecord* BackupWizardViewModel::recordOf(const MiroBoardSummary& board) const
{
    const auto found = records_.find(board.id);
    // The pointer leads into records_, which startBackup empties, so callers should not hold on to
    // it.
    return found == records_.end() ? nullptr : &found->second;
}

std::optional<MiroBoardSummary> BackupWizardViewModel::currentBoard() const
{
    // The run captures in the order of the queue and records each board as it goes, so the first
    // one without a record is the one being captured.
    for (const MiroBoardSummary& board : queue_)
        if (!recordOf(board))
            return board;
    return std::nullopt;
}

int BackupWizardViewModel::startedCount() const
{
    // Any record counts as started. For a queue of four with the records done, incomplete, pending
    // and none, startedCount gives 3, finishedCount 2 and savedCount 1.
    return static_cast<int>(std::count_if(queue_.begin(), queue_.end(),
                                          [this](const MiroBoardSummary& b) { return recordOf(b) != nullptr; }));
}

int BackupWizardViewModel::finishedCount() const
{
    return static_cast<int>(std::count_if(queue_.begin(), queue_.end(), [this](const MiroBoardSummary& b) {
        const MiroBackupRecord* r = recordOf(b);
        // A newly captured board stays pending until its images are through, so it has started but
        // not finished.
        return r && r->status != MiroBackupStatus::pending;
    }));
}

int BackupWizardViewModel::savedCount() const
{
    return static_cast<int>(std::count_if(queue_.begin(), queue_.end(), [this](const MiroBoardSummary& b) {
        const MiroBackupRecord* r = recordOf(b);
        return r && r->status == MiroBackupStatus::done;
    }));
}

std::vector<MiroBackupRecord> BackupWizardViewModel::problemRecords() const
{
    std::vector<MiroBackupRecord> problems;
    for (const MiroBoardSummary& board : queue_) {
        const MiroBackupRecord* r = recordOf(board);
        // During a run, pending only means that the images are still to come. Once the step is
        // done it marks a board the run left behind, and then it is listed.
        if (r && r->status != MiroBackupStatus::done
            && (r->status != MiroBackupStatus::pending || step_ == BackupWizardStep::done))
            problems.push_back(*r);
    }
    return problems;
}

std::vector<MiroBoardSummary> BackupWizardViewModel::unfinishedBoards() const
{
    std::vector<MiroBoardSummary> unfinished;
    for (const MiroBoardSummary& board : queue_) {
        const MiroBackupRecord* r = recordOf(board);
        // Unlike problemRecords, this takes in boards without a record, which the run did not get
        // to.
        if (!r || r->status != MiroBackupStatus::done)
            unfinished.push_back(board);
    }
    return unfinished;
}

} // namespace zuvo
