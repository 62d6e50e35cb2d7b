#include "BoardDocumentFixtures.h"

#include "core/Model/FileError.h"

namespace zuvo::documenttest {

BoardItem canvasItem(std::int64_t id, QString kind, double x, double y, double w, double h)
{
    BoardItem item;
    item.id = id;
    item.miroID = QStringLiteral("m%1").arg(id);
    item.kind = std::move(kind);
    item.position = ItemPosition::canvas(x, y);
    item.size = ItemSize{w, h};
    return item;
}

BoardItem noteAt(std::int64_t id, double x, double y, double w, double h)
{
    return canvasItem(id, QStringLiteral("sticker"), x, y, w, h);
}

BoardItem frameAt(std::int64_t id, double x, double y, double w, double h, double rotation, double scale)
{
    BoardItem item = canvasItem(id, QStringLiteral("frame"), x, y, w, h);
    item.rotation = rotation;
    item.scale = scale;
    return item;
}

BoardItem childOf(std::int64_t id, std::int64_t parent, double x, double y, double w, double h, QString kind)
{
    BoardItem item = canvasItem(id, std::move(kind), 0, 0, w, h);
    item.parent = parent;
    item.position = ItemPosition::parent(x, y);
    return item;
}

BoardItem connectorBetween(std::int64_t id, std::int64_t from, std::int64_t to)
{
    BoardItem item;
    item.id = id;
    item.miroID = QStringLiteral("m%1").arg(id);
    item.kind = QStringLiteral("line");
    item.position = ItemPosition::None{};
    item.connector = Connector{ConnectorEnd{1.0, 0.5, from}, ConnectorEnd{0.0, 0.5, to}, {}, {}};
    return item;
}

BoardItem freeConnector(std::int64_t id, Point start, Point end)
{
    BoardItem item = connectorBetween(id, 0, 0);
    item.connector->start = ConnectorEnd{start.x, start.y, std::nullopt};
    item.connector->end = ConnectorEnd{end.x, end.y, std::nullopt};
    return item;
}

Board boardWith(std::vector<BoardItem> items)
{
    Board board;
    board.sourceBoardID = QStringLiteral("test-board");
    board.title = QStringLiteral("Test");
    board.items = std::move(items);
    return board;
}

TestDocument::TestDocument(Board board, bool withBundle)
{
    auto manual = std::make_unique<ManualAutosaveTimer>();
    timer = manual.get();
    auto writer = [this](const Board& written) {
        if (failWrites)
            throw FileError(QStringLiteral("/bundle/board.json"), QStringLiteral("The disk is full"));
        writes.push_back(written);
    };
    document = std::make_unique<BoardDocument>(std::move(board),
                                               withBundle ? std::optional<QString>(QStringLiteral("/bundle"))
                                                          : std::nullopt,
                                               writer, std::move(manual));
}

} // namespace zuvo::documenttest
