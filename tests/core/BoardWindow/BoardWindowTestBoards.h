#pragma once
// Small boards and documents for the board window's view-model tests.
#include "core/Document/BoardDocument.h"
#include "core/Document/Autosave/ManualAutosaveTimer.h"
#include "support/BoardBuilders.h"

#include <memory>

namespace zuvo::test {

inline BoardItem withText(BoardItem item, const QString& html)
{
    item.text = html;
    return item;
}

inline BoardItem withStyle(BoardItem item, const QString& key, JSONValue value)
{
    item.style.set(key, std::move(value));
    return item;
}

inline BoardItem withCaption(BoardItem connector, const QString& html)
{
    JSONObject caption;
    caption.set(QStringLiteral("text"), html);
    connector.connector->captions = JSONArray{JSONValue(caption)};
    return connector;
}

inline Board boardOf(std::vector<BoardItem> items)
{
    Board board;
    board.title = QStringLiteral("Test board");
    board.items = std::move(items);
    return board;
}

// A document without a bundle: edits apply and raise the revision, nothing is written.
inline std::unique_ptr<BoardDocument> documentOf(std::vector<BoardItem> items)
{
    return std::make_unique<BoardDocument>(boardOf(std::move(items)), std::nullopt, BoardDocument::Writer{},
                                           std::make_unique<ManualAutosaveTimer>());
}

// Frames, colours, a rotated note, a parent cycle and a connector caption. The
// query "plan" finds, in reading order: 3 (rotated, top -100), 2 (in frame 1,
// top 75) and 6 (the caption, placed at the connector's start (125, 100)). The
// cycle 4 <-> 5 cannot be laid out and is never found.
inline std::vector<BoardItem> findFixtureItems()
{
    BoardItem rotated = withText(noteAt(3, 500, 0, 200, 40), QStringLiteral("<p>plan B</p>"));
    rotated.rotation = 90;
    BoardItem cycleA = withText(childOf(4, 5, 10, 10), QStringLiteral("<p>Plan in a loop</p>"));
    BoardItem cycleB = withText(childOf(5, 4, 10, 10), QStringLiteral("<p>Plan in a loop</p>"));
    return {
        withText(frameAt(1, 500, 500, 1000, 1000), QStringLiteral("<p>Roadmap</p>")),
        withStyle(withText(childOf(2, 1, 100, 100), QStringLiteral("<p>Plán A</p>")), QStringLiteral("sbc"),
                  JSONValue(0xFF9D48)),
        rotated,
        cycleA,
        cycleB,
        withCaption(connectorBetween(6, 2, 3), QStringLiteral("<p>Planning</p>")),
        withText(canvasItem(7, QStringLiteral("shape"), 300, 300), QStringLiteral("<p>Other</p>")),
    };
}

} // namespace zuvo::test
