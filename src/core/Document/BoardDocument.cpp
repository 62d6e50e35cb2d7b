#include "core/Document/BoardDocument.h"

#include "core/Document/Layout/DocumentGeometry.h"
#include "core/Document/Layout/FiniteItem.h"
#include "core/Document/Editing/ItemIDs.h"
#include "core/Document/Autosave/QtAutosaveTimer.h"
#include "core/Model/Error.h"

#include <QPointer>

#include <algorithm>
#include <limits>
#include <utility>

namespace zuvo {

namespace {

// Runs on whatever thread the save queue chooses: touches only its arguments.
// The draft is applied here, to a copy, so that the main thread never copies
// the board for a save.
Result<> write(const BoardDocument::Writer& writer, const BoardDocument::Snapshot& snapshot)
{
    try {
        if (snapshot.draft) {
            Board board = *snapshot.board;
            snapshot.draft->apply(board.items, true);
            writer(board);
        } else {
            writer(*snapshot.board);
        }
        return {};
    } catch (const Error& error) {
        return Failure{error.description()};
    } catch (const std::exception& error) {
        return Failure{QString::fromUtf8(error.what())};
    } catch (...) {
        return Failure{BoardDocument::tr("The board could not be saved.")};
    }
}

} // namespace

BoardDocument::BoardDocument(Board board, std::optional<QString> bundlePath, Writer writer,
                             std::unique_ptr<AutosaveTimer> timer, QObject* parent, std::unique_ptr<SaveQueue> saves)
    : QObject(parent), board_(std::move(board)), bundlePath_(std::move(bundlePath)), writer_(std::move(writer)),
      autosave_(timer ? std::move(timer) : std::make_unique<QtAutosaveTimer>()),
      saves_(saves ? std::move(saves) : std::make_unique<ImmediateSaveQueue>())
{
    indexByID_ = buildItemIndex(board_.get().items);
    rebuildGeometry();
}

BoardDocument::~BoardDocument()
{
    // Releasing the document neither saves nor lets a pending autosave run;
    // a save already under way still finishes (the queue goes first, while
    // everything its callbacks could reach is still here).
    autosave_->cancel();
    saves_.reset();
}

void BoardDocument::setSelection(IDSet selection)
{
    if (selection == selection_)
        return;
    selection_ = std::move(selection);
    emit selectionChanged();
}

const BoardItem* BoardDocument::item(std::int64_t id) const { return state().item(id); }

bool BoardDocument::apply(const BoardEdit& edit, bool forward)
{
    if (forward) {
        // Nothing that board.json cannot hold may enter the board.
        const ChangeSet& changed = edit.changed();
        for (std::size_t i = 0; i < changed.size(); ++i)
            if (!isFiniteItem(changed.afterAt(i), false))
                return false;
        for (const BoardItem& added : edit.added())
            if (!isFiniteItem(added, true))
                return false;
    }
    edit.apply(board_.edit().items, forward);
    indexByID_ = buildItemIndex(board_.get().items);

    IDSet kept;
    for (const std::int64_t id : selection_)
        if (indexByID_.contains(id))
            kept.insert(kept.end(), id);
    setSelection(std::move(kept));

    rebuildGeometry();
    bumpRevision();
    markDirty();
    emit boardChanged(BoardChange::ofEdit(edit, forward));
    return true;
}

bool BoardDocument::commit(BoardEdit edit)
{
    if (edit.isEmpty() || !apply(edit, true))
        return false;
    history_.record(std::move(edit));
    return true;
}

void BoardDocument::markDirty()
{
    if (!bundlePath_ || !writer_)
        return;
    setHasUnsavedChanges(true);
    ++changes_;
    // One second after the last change, but while changes keep coming no
    // later than the longest wait after the last save (or, long after it,
    // after this change): a steady stream is saved every five seconds.
    const auto now = autosave_->now();
    if (!unsavedSince_)
        unsavedSince_ = std::max(lastSaveAt_.value_or(now), now - (longestUnsaved - autosaveDelay));
    const auto latest = *unsavedSince_ + longestUnsaved - now;
    autosave_->start(std::clamp(latest, std::chrono::milliseconds(0), autosaveDelay), [this] { autosave(); });
}

void BoardDocument::autosave()
{
    if (!bundlePath_ || !writer_)
        return;
    bool hadDraft = false;
    Snapshot board = snapshot(hadDraft);
    const std::uint64_t covered = changes_;
    unsavedSince_.reset();
    lastSaveAt_ = autosave_->now();
    QPointer<BoardDocument> self(this);
    saves_->post([writer = writer_, board = std::move(board)] { return write(writer, board); },
                 [self, covered, hadDraft](const Result<>& outcome) {
                     if (self)
                         self->finishSave(covered, hadDraft, outcome);
                 });
}

void BoardDocument::save()
{
    autosave_->cancel();
    if (!bundlePath_ || !writer_)
        return;
    // Earlier saves land first, so this one is the last word on disk.
    saves_->waitForAll();
    bool hadDraft = false;
    const Snapshot board = snapshot(hadDraft);
    const std::uint64_t covered = changes_;
    unsavedSince_.reset();
    lastSaveAt_ = autosave_->now();
    finishSave(covered, hadDraft, write(writer_, board));
}

void BoardDocument::saveIfNeeded()
{
    saves_->waitForAll();
    if (hasUnsavedChanges_ || saveError_ || autosave_->isPending())
        save();
}

BoardDocument::Snapshot BoardDocument::snapshot(bool& hadDraft) const
{
    Snapshot taken{board_.snapshot(), std::nullopt};
    hadDraft = false;
    if (!draft_)
        return taken;
    if (std::optional<BoardEdit> edit = draft_(state())) {
        const ChangeSet& changed = edit->changed();
        for (std::size_t i = 0; i < changed.size(); ++i)
            if (!isFiniteItem(changed.afterAt(i), false))
                return taken;
        taken.draft = std::move(edit);
        hadDraft = true;
    }
    return taken;
}

void BoardDocument::finishSave(std::uint64_t covered, bool hadDraft, const Result<>& outcome)
{
    if (!outcome) {
        setSaveError(outcome.error());
        return;
    }
    if (hadDraft)
        draftWritten_ = true;
    setSaveError(std::nullopt);
    // A change made while the write ran is still to be saved.
    if (covered == changes_)
        setHasUnsavedChanges(false);
}

void BoardDocument::setDraft(Draft draft)
{
    if (!draft_)
        draftStart_ = DraftStart{changes_, hasUnsavedChanges_ || autosave_->isPending()};
    draft_ = std::move(draft);
    markDirty();
    ++draftChanges_;
}

void BoardDocument::endDraft()
{
    if (!draft_)
        return;
    draft_ = {};
    const DraftStart start = draftStart_;
    const std::uint64_t draftChanges = std::exchange(draftChanges_, 0);
    if (std::exchange(draftWritten_, false)) {
        markDirty(); // what the board holds now replaces the draft on disk
        return;
    }
    // Nothing but the draft changed and none of it reached the disk: the
    // board is as clean as it was before the typing began.
    if (!start.wasDirty && changes_ == start.changes + draftChanges && !saveError_) {
        autosave_->cancel();
        unsavedSince_.reset();
        setHasUnsavedChanges(false);
    }
}

void BoardDocument::clearSaveError() { setSaveError(std::nullopt); }

void BoardDocument::undo()
{
    if (history_.undoStack.empty())
        return;
    history_.redoStack.push_back(std::move(history_.undoStack.back()));
    history_.undoStack.pop_back();
    apply(history_.redoStack.back(), false);
}

void BoardDocument::redo()
{
    if (history_.redoStack.empty())
        return;
    history_.undoStack.push_back(std::move(history_.redoStack.back()));
    history_.redoStack.pop_back();
    apply(history_.undoStack.back(), true);
}

bool BoardDocument::updateItem(const BoardItem& given)
{
    const auto found = indexByID_.find(given.id);
    if (found == indexByID_.end() || !isFiniteItem(given, false))
        return false;
    const std::int64_t id = given.id;
    BoardItem item = given; // `given` may lie in the board, which the edit may copy away
    board_.edit().items[found->second] = std::move(item);
    refreshGeometry({id});
    bumpRevision();
    emit boardChanged(BoardChange::ofLive({id}));
    return true;
}

bool BoardDocument::updateItems(const std::vector<BoardItem>& items)
{
    bool all = true;
    std::vector<std::int64_t> replaced;
    replaced.reserve(items.size());
    std::vector<BoardItem>& stored = board_.edit().items;
    for (const BoardItem& item : items) {
        const auto found = indexByID_.find(item.id);
        if (found == indexByID_.end() || !isFiniteItem(item, false)) {
            all = false;
            continue;
        }
        stored[found->second] = item;
        replaced.push_back(item.id);
    }
    refreshGeometry(replaced);
    bumpRevision();
    if (!replaced.empty())
        emit boardChanged(BoardChange::ofLive(std::move(replaced)));
    return all;
}

std::optional<std::int64_t> BoardDocument::nextItemID() const { return zuvo::nextItemID(board_.get().items); }

void BoardDocument::rebuildGeometry()
{
    layout_ = CanvasLayout(board_.get());
    cullingIndex_ = buildCullingIndex(layout_);
    liveGeometry_.reset();
}

void BoardDocument::refreshGeometry(const std::vector<std::int64_t>& replaced)
{
    if (!liveGeometry_.update(board_.get(), indexByID_, replaced, layout_, cullingIndex_))
        rebuildGeometry();
}

void BoardDocument::bumpRevision()
{
    if (revision_ < std::numeric_limits<std::int64_t>::max())
        ++revision_;
    emit revisionChanged();
}

void BoardDocument::setSaveError(std::optional<QString> error)
{
    if (error == saveError_)
        return;
    saveError_ = std::move(error);
    emit saveErrorChanged();
}

void BoardDocument::setHasUnsavedChanges(bool value)
{
    if (value == hasUnsavedChanges_)
        return;
    hasUnsavedChanges_ = value;
    emit hasUnsavedChangesChanged();
}

void BoardDocument::recordLive(const std::vector<const BoardItem*>& snapshots)
{
    BoardEdit edit;
    for (const BoardItem* snapshot : snapshots) {
        const BoardItem* current = item(snapshot->id);
        if (current && !(*current == *snapshot))
            edit.setChange(snapshot->id, *snapshot, *current);
    }
    if (edit.isEmpty())
        return;
    history_.record(std::move(edit));
    markDirty();
}

} // namespace zuvo
