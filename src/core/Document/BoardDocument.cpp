#include "core/Document/BoardDocument.h"

#include "core/Document/HitTesting/DocumentGeometry.h"
#include "core/Document/Layout/FiniteItem.h"
#include "core/Document/Editing/ItemIDs.h"
#include "core/Document/Autosave/QtAutosaveTimer.h"
#include "core/Model/Error.h"

#include <limits>

namespace zuvo {

BoardDocument::BoardDocument(Board board, std::optional<QString> bundlePath, Writer writer,
                             std::unique_ptr<AutosaveTimer> timer, QObject* parent)
    : QObject(parent), board_(std::move(board)), bundlePath_(std::move(bundlePath)), writer_(std::move(writer)),
      autosave_(timer ? std::move(timer) : std::make_unique<QtAutosaveTimer>())
{
    indexByID_ = buildItemIndex(board_.items);
    rebuildGeometry();
}

BoardDocument::~BoardDocument()
{
    // Releasing the document neither saves nor lets a pending autosave run.
    autosave_->cancel();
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
    edit.apply(board_.items, forward);
    emit boardChanged();
    indexByID_ = buildItemIndex(board_.items);

    IDSet kept;
    for (const std::int64_t id : selection_)
        if (indexByID_.contains(id))
            kept.insert(kept.end(), id);
    setSelection(std::move(kept));

    rebuildGeometry();
    bumpRevision();
    markDirty();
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
    autosave_->start(autosaveDelay, [this] { save(); });
}

void BoardDocument::save()
{
    autosave_->cancel();
    if (!bundlePath_ || !writer_)
        return;
    try {
        writer_(board_);
    } catch (const Error& error) {
        setSaveError(error.description());
        return;
    } catch (const std::exception& error) {
        setSaveError(QString::fromUtf8(error.what()));
        return;
    } catch (...) {
        setSaveError(tr("The board could not be saved."));
        return;
    }
    setSaveError(std::nullopt);
    setHasUnsavedChanges(false);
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

bool BoardDocument::updateItem(const BoardItem& item)
{
    const auto found = indexByID_.find(item.id);
    if (found == indexByID_.end() || !isFiniteItem(item, false))
        return false;
    board_.items[found->second] = item;
    emit boardChanged();
    refreshGeometry({item.id});
    bumpRevision();
    return true;
}

bool BoardDocument::updateItems(const std::vector<BoardItem>& items)
{
    bool all = true;
    std::vector<std::int64_t> replaced;
    replaced.reserve(items.size());
    for (const BoardItem& item : items) {
        const auto found = indexByID_.find(item.id);
        if (found == indexByID_.end() || !isFiniteItem(item, false)) {
            all = false;
            continue;
        }
        board_.items[found->second] = item;
        replaced.push_back(item.id);
        emit boardChanged();
    }
    refreshGeometry(replaced);
    bumpRevision();
    return all;
}

std::optional<std::int64_t> BoardDocument::nextItemID() const { return zuvo::nextItemID(board_.items); }

void BoardDocument::rebuildGeometry()
{
    layout_ = CanvasLayout(board_);
    cullingIndex_ = buildCullingIndex(layout_);
    liveGeometry_.reset();
}

void BoardDocument::refreshGeometry(const std::vector<std::int64_t>& replaced)
{
    if (!liveGeometry_.update(board_, indexByID_, replaced, layout_, cullingIndex_))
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
