#pragma once
// Holds the one board a main window has open: turns a bundle folder into its
// document and paste model, keeps access to the folder while the board is open,
// and saves the board when it is closed or replaced. A board with changes
// that its last save could not write is never dropped: `close` and `open` then
// leave it open and report false (the document's saveError says why); only
// `discardAndClose` lets it go unsaved. Main thread only; every observed value signals only a real change.
#include "core/BoardWindow/AccessScope.h"
#include "core/BoardWindow/Paste/BoardPasteModel.h"
#include "core/BoardWindow/BoardViewerState.h"
#include "core/Model/Board.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zuvo {

class BoardDocument;

class BoardViewerViewModel : public QObject {
    Q_OBJECT

public:
    using State = BoardViewerState;
    // Writes a board into its bundle folder; throws on failure. The default
    // rewrites the bundle's board.json atomically. Autosaves call it on a
    // worker thread, one at a time.
    using Writer = std::function<void(const Board& board, const QString& bundlePath)>;

    // No access scope grants every request; no writer writes board.json.
    explicit BoardViewerViewModel(BoardPasteModelFactory pasteModelFactory,
                                  std::shared_ptr<AccessScope> access = nullptr, Writer writer = {},
                                  QObject* parent = nullptr);
    ~BoardViewerViewModel() override;

    const State& state() const { return state_; }
    // The folder on which access was started and not yet stopped.
    const std::optional<QString>& accessedURL() const { return accessedURL_; }

    // Saves and releases an open board, then opens the bundle folder: the new
    // state is loaded, or failed with "Could not open <folder>: <error>".
    // Returns false, changing nothing, only when the open board has changes
    // that could not be saved; otherwise true (read the outcome from `state`).
    bool open(const QString& bundlePath);
    // Saves and releases an open board and returns to idle. Returns false,
    // leaving the board open, when changes could not be saved.
    bool close();
    // Releases an open board without saving it and returns to idle.
    void discardAndClose();

signals:
    void stateChanged();
    void accessedURLChanged();
    // The open board is about to be saved and released (closed or replaced):
    // views holding edits not yet in the document hand them in now.
    void aboutToRelease();

private:
    // Saves the open board, if any; false when changes are left unsaved.
    bool saveOpenBoard();
    void cancelDownloads();
    void releaseAccess();
    void setAccessedURL(std::optional<QString> url);
    // Stores the state and the objects behind it; the objects it replaces are
    // released after observers have heard of the change.
    void replaceState(State state, std::unique_ptr<BoardDocument> document,
                      std::unique_ptr<BoardPasteModel> pasteModel);

    BoardPasteModelFactory pasteModelFactory_;
    std::shared_ptr<AccessScope> access_;
    Writer writer_;
    State state_;
    std::unique_ptr<BoardDocument> document_;
    std::unique_ptr<BoardPasteModel> pasteModel_;
    std::optional<QString> accessedURL_;
};

// "Could not open <last path component>: <error>".
QString boardOpenFailureMessage(const QString& bundlePath, const QString& error);

} // namespace zuvo
