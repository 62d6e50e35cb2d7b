#pragma once
// Helpers of the canvas's text editing, caption, find and paste tests: items
// built in one line and a document whose writer records what it writes and
// whose autosave only runs by hand.
#include "core/Document/BoardDocument.h"
#include "core/Document/Autosave/ManualAutosaveTimer.h"
#include "core/Model/Board.h"

#include <QString>

#include <memory>
#include <vector>

namespace zuvo::editingtest {

inline BoardItem item(std::int64_t id, const QString& kind, double x, double y, double w = 100, double h = 100)
{
    BoardItem item;
    item.id = id;
    item.miroID = QStringLiteral("m%1").arg(id);
    item.setKindName(kind);
    item.position = ItemPosition::canvas(x, y);
    item.size = ItemSize{w, h};
    return item;
}

// A connector between two free points.
inline BoardItem connector(std::int64_t id, Point start, Point end, JSONArray captions = {})
{
    BoardItem line;
    line.id = id;
    line.miroID = QStringLiteral("m%1").arg(id);
    line.kind = ItemKind::line;
    line.position = ItemPosition::None{};
    line.connector = Connector{ConnectorEnd{start.x, start.y, std::nullopt},
                               ConnectorEnd{end.x, end.y, std::nullopt}, {}, std::move(captions)};
    return line;
}

inline JSONArray captionList(const QString& html)
{
    return JSONArray{JSONValue(JSONObject{{"text", html}, {"position", 0.5}})};
}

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
