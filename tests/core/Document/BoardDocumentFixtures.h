#pragma once
// Small boards and documents for the document tests: items built in one line,
// and a document whose autosave runs on a hand-driven clock and whose writer
// records what it was asked to write.
#include "core/Document/BoardDocument.h"
#include "core/Document/Autosave/ManualAutosaveTimer.h"
#include "core/Model/Board.h"
#include "support/BoardBuilders.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace zuvo::documenttest {

using test::canvasItem;
using test::childOf;
using test::connectorBetween;
using test::frameAt;
using test::freeConnector;
using test::noteAt;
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
    template <class Signal> SignalCount(BoardDocument& document, Signal signal)
    {
        QObject::connect(&document, signal, &document, [this] { ++count_; });
    }
    int count() const { return count_; }

private:
    int count_ = 0;
};

} // namespace zuvo::documenttest
