#pragma once
// The editable model of one open board: its content, the selection, the save
// state, a revision counter, the derived geometry the canvas draws and hit-tests
// from, the undo history and the internal clipboard. Every change goes through
// it as one edit (or a live update during a gesture); it saves itself one second
// after the last change, and at least every five seconds while changes keep
// coming, through the writer its owner passes. Main thread only; the writer
// runs wherever the save queue sends it, on a snapshot of the board.
#include "core/Document/Autosave/AutosaveTimer.h"
#include "core/Document/Autosave/SaveQueue.h"
#include "core/Document/Autosave/SharedBoard.h"
#include "core/Document/History/BoardEdit.h"
#include "core/Document/BoardChange.h"
#include "core/Document/Layout/BoardState.h"
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/ConnectorGeometry.h"
#include "core/Document/Layout/CullingIndex.h"
#include "core/Document/History/EditHistory.h"
#include "core/Document/Editing/ItemEditing.h"
#include "core/Document/Gestures/ItemTransforms.h"
#include "core/Document/Layout/LiveGeometry.h"
#include "core/Document/Editing/NewItemKind.h"
#include "core/Document/Editing/ReparentTarget.h"
#include "core/Model/Board.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zuvo {

// A connector item as it was when an end drag began, and the dragged end.
struct EndpointBase {
    BoardItem item;
    ConnectorSide side = ConnectorSide::start;
    bool operator==(const EndpointBase&) const = default;
};

class BoardDocument : public QObject {
    Q_OBJECT

public:
    // Writes the board into its bundle; throws (an Error, normally) on failure.
    // With a save queue that writes elsewhere it runs off the main thread, so
    // it must touch nothing but its argument and what it owns.
    using Writer = std::function<void(const Board& board)>;

    static constexpr std::chrono::milliseconds autosaveDelay{1000};
    // The longest a change waits while further changes keep putting the
    // autosave off.
    static constexpr std::chrono::milliseconds longestUnsaved{5000};

    // Text typed into the in-place editor and not yet an edit of the board:
    // given the board, the edit that would write it; none when there is none.
    using Draft = std::function<std::optional<BoardEdit>(const BoardState& state)>;

    // What a save writes: the board as it stood, and the draft's edit to apply
    // to a copy of it.
    struct Snapshot {
        std::shared_ptr<const Board> board;
        std::optional<BoardEdit> draft;
    };

    // A document without a bundle is never saved and never becomes dirty. The
    // timer defaults to a QTimer on this thread, the save queue to writing at
    // once on the calling thread.
    BoardDocument(Board board, std::optional<QString> bundlePath, Writer writer,
                  std::unique_ptr<AutosaveTimer> timer = nullptr, QObject* parent = nullptr,
                  std::unique_ptr<SaveQueue> saves = nullptr);
    ~BoardDocument() override;

    // Observed state (each has a change signal)

    const Board& board() const { return board_.get(); }
    const IDSet& selection() const { return selection_; }
    // Notifies only when the set differs.
    void setSelection(IDSet selection);
    const std::optional<QString>& saveError() const { return saveError_; }
    bool hasUnsavedChanges() const { return hasUnsavedChanges_; }
    std::int64_t revision() const { return revision_; }

    // Derived state and history

    const CanvasLayout& layout() const { return layout_; }
    const CullingIndex& cullingIndex() const { return cullingIndex_; }
    // What the last live update laid out again; zero counts when it rebuilt all.
    const LiveGeometry::Counts& lastLiveCounts() const { return liveGeometry_.lastCounts(); }
    const ItemIndex& indexByID() const { return indexByID_; }
    const EditHistory& history() const { return history_; }
    const std::vector<BoardItem>& clipboard() const { return clipboard_; }
    const std::optional<TransformBase>& transformBase() const { return transformBase_; }
    const std::optional<EndpointBase>& endpointBase() const { return endpointBase_; }
    const std::optional<GroupBase>& groupBase() const { return groupBase_; }
    const std::optional<QString>& bundlePath() const { return bundlePath_; }
    // The view of the current state that the pure kernels read.
    BoardState state() const { return {board_.get().items, indexByID_, layout_, cullingIndex_}; }

    // Core operations

    // The first item with the id; valid until the next change of the board.
    const BoardItem* item(std::int64_t id) const;
    // Applies an edit forwards (as made) or backwards (undone), then rebuilds the
    // derived state, raises the revision and marks the document dirty. Returns
    // false, changing nothing, when applying forwards would store a non-finite
    // number. Recording is up to the caller.
    bool apply(const BoardEdit& edit, bool forward);
    // Applies the edit forwards and records it, unless it is empty.
    bool commit(BoardEdit edit);
    void markDirty();
    // Writes the board now (synchronously, after any save under way);
    // failures go to saveError.
    void save();
    // What closing needs: writes the board now when anything is not on disk
    // yet (a change, a failed save), and otherwise only lets the saves under
    // way finish. Writes nothing for a board that is saved already.
    void saveIfNeeded();
    // The text being typed changed: the board counts as changed and the
    // autosave writes it with the draft's edit applied, while `board` and the
    // history stay as they are. The draft is asked for its edit when a save
    // begins.
    void setDraft(Draft draft);
    // The editor closed (its text committed as an edit, or dropped): when a
    // save wrote the draft, the board is marked changed so that what it holds
    // now is written again.
    void endDraft();
    // Gives the board a new title (the library renamed it) as one change: the
    // revision rises and the board saves itself as after an edit. Not undoable,
    // since the library's row keeps the title too. (BoardDocument+Title.cpp)
    void retitle(const QString& title);
    void clearSaveError();
    void undo();
    void redo();
    // Live replacement during a gesture: no history, no dirty mark, no autosave.
    // Items with ids the board does not hold, or holding a non-finite number, are
    // skipped; the result is false when any was.
    bool updateItem(const BoardItem& item);
    bool updateItems(const std::vector<BoardItem>& items);
    // The largest id plus one (0 for an empty board); none when the largest id is
    // the largest 64-bit integer, and then nothing new can be added.
    std::optional<std::int64_t> nextItemID() const;

    // Hit testing, marquee and moving (BoardDocument+Moving.cpp)

    std::int64_t zOrderKey(std::int64_t id) const;
    std::optional<std::int64_t> hitTest(Point point, double zoom) const;
    IDSet itemsInRect(const Rect& rect) const;
    IDSet descendants(const IDSet& ids) const;
    std::vector<std::int64_t> movableRoots(const IDSet& ids) const;
    // One undoable move of the ids by the board offset; true when an edit was applied.
    bool moveItems(const IDSet& ids, bool reparent, Point offset);

    // Re-parenting (BoardDocument+Reparent.cpp)

    std::optional<ReparentTarget> reparentTarget(const BoardItem& item, const IDSet& excluded, Point point) const;
    void reparentMoved(const std::vector<BoardItem>& moved, BoardEdit& edit) const;

    // Editing (BoardDocument+Editing.cpp)

    bool isSelectable(const BoardItem& item) const;
    void selectNext(bool backwards);
    void deleteSelection();
    ConnectorDetachment detachConnector(const Connector& connector, const IDSet& doomed) const;
    void copySelection();
    // Inserts copies as new items moved by the offset and selects the new
    // top-level items; false when nothing was inserted.
    bool insertItems(const std::vector<BoardItem>& items, Point offset);
    bool setText(std::int64_t id, const QString& html);

    // Connector ends and captions (BoardDocument+Connectors.cpp)

    bool isConnector(std::int64_t id) const;
    void beginEndpointDrag(std::int64_t id, ConnectorSide side);
    std::optional<AttachTarget> updateEndpointDrag(Point point, double zoom);
    void endEndpointDrag();
    std::optional<AttachTarget> attachTarget(Point point, double zoom) const;
    std::optional<AttachCandidate> attachCandidate(const BoardItem& item) const;
    bool setCaptionText(std::int64_t id, const QString& text);

    // Creation (BoardDocument+Creation.cpp)

    // The new item's id; none only when no id is left or the inputs are not finite.
    std::optional<std::int64_t> createItem(const NewItemKind& kind, Point start, Point end, double scale);
    std::optional<std::int64_t> createConnector(Point start, Point end, double zoom);
    // Adds the item as one edit and selects it; none when it holds a non-finite number.
    std::optional<std::int64_t> insertItem(const BoardItem& item);

    // Transforms (BoardDocument+Transform.cpp)

    bool canTransform(std::int64_t id) const;
    std::vector<std::int64_t> transformableSelection() const;
    std::optional<Rect> groupBounds() const;
    void beginTransform(std::int64_t id);
    // False when no transform of the id is under way or the result would not
    // be finite (the item then stays as it was).
    bool resizeItem(std::int64_t id, Point center, Size size);
    bool rotateItem(std::int64_t id, double rotation);
    void endTransform(std::int64_t id);
    void beginGroupTransform();
    // False when no group transform is under way or an item was refused.
    bool resizeGroup(const Rect& oldBox, const Rect& newBox);
    bool rotateGroup(Point pivot, double angle);
    void endGroupTransform();

    // Miro paste (BoardDocument+MiroPaste.cpp)

    // Inserts the Miro content of the clipboard HTML centred on (x, y) as one edit
    // and returns the images of the inserted items. Throws ImportError (the board
    // unchanged) when the HTML holds no readable Miro content, and
    // BoardDocumentError when the board has no item ids left.
    std::vector<ImageResource> pasteMiro(const QString& html, double x, double y);

signals:
    // Once per change of the board, after its derived state and revision
    // follow it: an edit applied (made, undone, redone), a live update, a title.
    void boardChanged(const zuvo::BoardChange& change);
    void selectionChanged();
    void saveErrorChanged();
    void hasUnsavedChangesChanged();
    void revisionChanged();

private:
    void rebuildGeometry();
    // Follows a live replacement of the items with these ids: only what depends
    // on them is laid out again, unless the change needs a whole rebuild.
    void refreshGeometry(const std::vector<std::int64_t>& replaced);
    void bumpRevision();
    void setSaveError(std::optional<QString> error);
    void setHasUnsavedChanges(bool value);
    // The autosave: the write goes to the save queue.
    void autosave();
    // The board as it is to be written, with the draft's edit when there is
    // one (`hadDraft` tells). Copies nothing of the board.
    Snapshot snapshot(bool& hadDraft) const;
    // A save of the changes up to `covered` ended with `error` (none: written).
    void finishSave(std::uint64_t covered, bool hadDraft, const Result<>& outcome);
    // Ends a live gesture: records one edit from the snapshots taken when it
    // began to the items the board now holds, leaving out those unchanged or
    // gone; nothing when none changed.
    void recordLive(const std::vector<const BoardItem*>& snapshots);

    SharedBoard board_;
    IDSet selection_;
    std::optional<QString> saveError_;
    bool hasUnsavedChanges_ = false;
    std::int64_t revision_ = 0;
    CanvasLayout layout_;
    CullingIndex cullingIndex_;
    LiveGeometry liveGeometry_;
    EditHistory history_;
    std::vector<BoardItem> clipboard_;
    std::optional<TransformBase> transformBase_;
    std::optional<EndpointBase> endpointBase_;
    std::optional<GroupBase> groupBase_;
    ItemIndex indexByID_;
    std::optional<QString> bundlePath_;
    Writer writer_;
    std::unique_ptr<AutosaveTimer> autosave_;
    std::unique_ptr<SaveQueue> saves_;
    // Counts changes; a save that wrote the newest one leaves nothing unsaved.
    std::uint64_t changes_ = 0;
    // Where the longest wait for the changes no save has taken yet starts,
    // and when the last save took its snapshot (timer clock).
    std::optional<std::chrono::milliseconds> unsavedSince_;
    std::optional<std::chrono::milliseconds> lastSaveAt_;
    Draft draft_;
    bool draftWritten_ = false; // a successful save wrote the draft
    // The document as the first change of the draft found it.
    struct DraftStart {
        std::uint64_t changes = 0;
        bool wasDirty = false;
    };
    DraftStart draftStart_;
    std::uint64_t draftChanges_ = 0;
};

} // namespace zuvo
