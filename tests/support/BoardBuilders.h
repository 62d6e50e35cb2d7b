#pragma once
// Board items built in one line, for tests of every layer above the model.
#include "core/Model/Board.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace zuvo::test {

inline BoardItem canvasItem(std::int64_t id, QString kind, double x, double y, double w = 100, double h = 100)
{
    BoardItem item;
    item.id = id;
    item.miroID = QStringLiteral("m%1").arg(id);
    item.setKindName(kind);
    item.position = ItemPosition::canvas(x, y);
    item.size = ItemSize{w, h};
    return item;
}

inline BoardItem noteAt(std::int64_t id, double x, double y, double w = 100, double h = 100)
{
    return canvasItem(id, QStringLiteral("sticker"), x, y, w, h);
}

inline BoardItem frameAt(std::int64_t id, double x, double y, double w, double h, double rotation = 0, double scale = 1)
{
    BoardItem item = canvasItem(id, QStringLiteral("frame"), x, y, w, h);
    item.rotation = rotation;
    item.scale = scale;
    return item;
}

// An item inside a parent, centred at (x, y) from the parent's top-left corner.
inline BoardItem childOf(std::int64_t id, std::int64_t parent, double x, double y, double w = 50, double h = 50,
                         QString kind = QStringLiteral("sticker"))
{
    BoardItem item = canvasItem(id, std::move(kind), 0, 0, w, h);
    item.parent = parent;
    item.position = ItemPosition::parent(x, y);
    return item;
}

// A connector from the right side of `from` to the left side of `to`.
inline BoardItem connectorBetween(std::int64_t id, std::int64_t from, std::int64_t to)
{
    BoardItem item;
    item.id = id;
    item.miroID = QStringLiteral("m%1").arg(id);
    item.kind = ItemKind::line;
    item.position = ItemPosition::None{};
    item.connector = Connector{ConnectorEnd{1.0, 0.5, from}, ConnectorEnd{0.0, 0.5, to}, {}, {}};
    return item;
}

// A connector between two free points.
inline BoardItem freeConnector(std::int64_t id, Point start, Point end, JSONArray captions = {})
{
    BoardItem item = connectorBetween(id, 0, 0);
    item.connector->start = ConnectorEnd{start.x, start.y, std::nullopt};
    item.connector->end = ConnectorEnd{end.x, end.y, std::nullopt};
    item.connector->captions = std::move(captions);
    return item;
}

// The captions of a connector: one, halfway along, of the given HTML.
inline JSONArray captionList(const QString& html)
{
    return JSONArray{JSONValue(JSONObject{{"text", html}, {"position", 0.5}})};
}

} // namespace zuvo::test
