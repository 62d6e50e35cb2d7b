#pragma once
// Helpers of the canvas's text editing, caption, find and paste tests: the
// shared item builders and a document whose writer records what it writes and
// whose autosave only runs by hand.
#include "core/Document/BoardDocument.h"
#include "core/Document/Autosave/ManualAutosaveTimer.h"
#include "core/Model/Board.h"
#include "support/BoardBuilders.h"

#include <QString>

#include <memory>
#include <vector>

namespace zuvo::editingtest {

using test::canvasItem;
using test::captionList;
using test::freeConnector;

inline Board board(std::vector<BoardItem> items)
{
    Board board;
    board.title = QStringLiteral("Editing");
    board.items = std::move(items);
    return board;
}

struct RecordingDocument {
    explicit RecordingDocument(Board board)
    {
        auto manual = std::make_unique<ManualAutosaveTimer>();
        timer = manual.get();
        document = std::make_unique<BoardDocument>(
            std::move(board), QStringLiteral("/nonexistent-bundle"), [this](const Board& b) { writes.push_back(b); },
            std::move(manual));
    }
    BoardDocument* operator->() { return document.get(); }
    BoardDocument& operator*() { return *document; }
    BoardDocument* get() { return document.get(); }

    std::vector<Board> writes;
    ManualAutosaveTimer* timer = nullptr;
    std::unique_ptr<BoardDocument> document;
};

} // namespace zuvo::editingtest
