#pragma once
// Small boards and documents for the document tests: items built in one line,
// and a document whose autosave runs on a hand-driven clock and whose writer
// records what it was asked to write.
#include "core/Document/BoardDocument.h"
#include "core/Document/ManualAutosaveTimer.h"
#include "core/Model/Board.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace zuvo::documenttest {

BoardItem canvasItem(std::int64_t id, QString kind, double x, double y, double w = 100, double h = 100);
BoardItem noteAt(std::int64_t id, double x, double y, double w = 100, double h = 100);
BoardItem frameAt(std::int64_t id, double x, double y, double w, double h, double rotation = 0, double scale = 1);
// An item inside a parent, centred at (x, y) from the parent's top-left corner.
BoardItem childOf(std::int64_t id, std::int64_t parent, double x, double y, double w = 50, double h = 50,
                  QString kind = QStringLiteral("sticker"));
// A connector from the right side of `from` to the left side of `to`.
BoardItem connectorBetween(std::int64_t id, std::int64_t from, std::int64_t to);
BoardItem freeConnector(std::int64_t id, Point start, Point end);
Board boardWith(std::vector<BoardItem> items);

// A document with a bundle, a manual autosave timer and a recording writer.
struct TestDocument {
    explicit TestDocument(Board board, bool withBundle = true);

    BoardDocument& operator*() { return *document; }
    BoardDocument* operator->() { return document.get(); }

    std::vector<Board> writes;
    bool failWrites = false;
    ManualAutosaveTimer* timer = nullptr;
    std::unique_ptr<BoardDocument> document;
};

// A signal counter for one of the document's observed properties.
class SignalCount {
public:
    template <class Signal>
    SignalCount(BoardDocument& document, Signal signal)
    {
        QObject::connect(&document, signal, &document, [this] { ++count_; });
    }
    int count() const { return count_; }

private:
    int count_ = 0;
};

} // namespace zuvo::documenttest
