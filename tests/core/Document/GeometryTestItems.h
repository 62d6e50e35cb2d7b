/*
 * Assembles items, connectors and boards from plain numbers and compares computed points within a
 * tolerance. makeItem is the base that makeChild and makeConnector extend with a parent or a
 * connector, and boardOf gathers the results in the order given. Nothing checks ids or parents, so
 * a test can also lay out irregular boards.
 */
#pragma once
// Small builders for the items and boards the geometry tests lay out.
#include "core/Model/Board.h"
#include "core/Model/BoardItem.h"
#include "core/Model/Geometry/Point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace zuvo::geometrytest {

inline BoardItem makeItem(std::int64_t id, ItemPosition position, std::optional<ItemSize> size = ItemSize{100, 50},
                          QString kind = QStringLiteral("shape"))
{
    BoardItem item;
    item.id = id;
    item.setKindName(kind);
    item.position = std::move(position);
    item.size = size;
    return item;
}

// The position is relative to the parent, which is stored only as an id and need not exist.
inline BoardItem makeChild(std::int64_t id, std::int64_t parent, double x, double y,
                           std::optional<ItemSize> size = ItemSize{10, 10})
{
    BoardItem item = makeItem(id, ItemPosition::parent(x, y), size, QStringLiteral("sticker"));
    item.parent = parent;
    return item;
}

inline ConnectorEnd freeEnd(double x, double y) { return ConnectorEnd{x, y, std::nullopt}; }
// Names the item but gives no point on it, so the stored coordinates stay empty.
inline ConnectorEnd attachedEnd(std::int64_t id) { return ConnectorEnd{std::nullopt, std::nullopt, id}; }
// Here the coordinates are fractions of the item's box, not canvas points as in freeEnd.
inline ConnectorEnd attachedEnd(std::int64_t id, double fx, double fy) { return ConnectorEnd{fx, fy, id}; }

inline JSONArray waypointList(const std::vector<Point>& points)
{
    JSONArray list;
    for (const Point& p : points)
        list.append(JSONObject{{QStringLiteral("x"), p.x}, {QStringLiteral("y"), p.y}});
    return list;
}

inline BoardItem makeConnector(std::int64_t id, ConnectorEnd start, ConnectorEnd end, JSONObject style = {},
                               JSONArray waypoints = {})
{
    // A connector has no position or size of its own. Its shape comes from its ends and waypoints.
    BoardItem item = makeItem(id, ItemPosition::None{}, std::nullopt, QStringLiteral("line"));
    item.connector = Connector{start, end, std::move(waypoints), {}};
    item.style = std::move(style);
    return item;
}

inline Board boardOf(std::vector<BoardItem> items)
{
    Board board;
    board.items = std::move(items);
    return board;
}

// Each coordinate is checked separately, so the tolerance is not a limit on the distance.
inline void expectNear(Point actual, Point expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x of (" << actual.x << ", " << actual.y << ")";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y of (" << actual.x << ", " << actual.y << ")";
}

inline void expectPath(const std::vector<Point>& actual, const std::vector<Point>& expected, double tolerance = 1e-9)
{
    // A length mismatch leaves this helper before the loop can read past the shorter list. The
    // calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        expectNear(actual[i], expected[i], tolerance);
    }
}

inline bool isFinite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace zuvo::geometrytest
