/*
 * Builds new board items from two canvas points without changing the board: the caller supplies
 * the id and receives a finished item or nothing. For boxes, the drag's extent decides between a
 * default and a dragged size, the world size is split into stored size and scale, and the item is
 * then moved into a frame's coordinates if one is found. Connectors take their place from their
 * two ends instead. Both paths finish with the same finiteness check.
 */
#include "core/Document/Editing/ItemCreation.h"

#include "core/Document/Connectors/ConnectorEditing.h"
#include "core/Document/Layout/FiniteItem.h"
#include "core/Document/Editing/Reparenting.h"
#include "core/Model/Geometry/Rect.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

const QString kNotoSans = QStringLiteral("Noto Sans");
constexpr double kInk = 1710618;    // 0x1A1A1A
constexpr double kWhite = 16777215; // 0xFFFFFF

// World size of a clicked item, in units of the creation scale s.
Size defaultSize(NewItemKind::Type type, double s)
{
    switch (type) {
    case NewItemKind::Type::frame:
        return {800 * s, 450 * s};
    case NewItemKind::Type::sticker:
        return {200 * s, 200 * s};
    case NewItemKind::Type::text:
        return {320 * s, 40 * s};
    case NewItemKind::Type::shape:
        return {160 * s, 160 * s};
    }
    return {};
}

Size draggedSize(NewItemKind::Type type, const Rect& dragged, double s)
{
    switch (type) {
    case NewItemKind::Type::frame:
    case NewItemKind::Type::shape:
        return {dragged.width(), dragged.height()};
    case NewItemKind::Type::text:
        // Only the width follows the drag; the height stays that of a clicked text box.
        return {dragged.width(), 40 * s};
    case NewItemKind::Type::sticker: {
        // The longer side wins, so a 100 × 60 drag gives a 100 × 100 square.
        const double side = std::max(dragged.width(), dragged.height());
        return {side, side};
    }
    }
    return {};
}

} // namespace

std::int64_t shapeStyleCode(ShapeKind shape)
{
    switch (shape) {
    case ShapeKind::roundedRectangle:
        return 7;
    case ShapeKind::ellipse:
        return 4;
    case ShapeKind::diamond:
        return 8;
    case ShapeKind::rightArrow:
        return 12;
    case ShapeKind::cloud:
        return 22;
    case ShapeKind::rectangle:
    case ShapeKind::triangle: // never created; no code reads back as a triangle
        return 3;
    }
    return 3;
}

// Nothing here depends on the creation scale; newItem puts that into the item's scale or, for a
// frame, into its size.
JSONObject defaultItemStyle(const NewItemKind& kind)
{
    switch (kind.type) {
    case NewItemKind::Type::frame:
        return {{"bc", kWhite}, {"fs", 14}};
    case NewItemKind::Type::sticker:
        return {{"sbc", 16775601}, {"fs", 24}, {"ffn", kNotoSans}, {"ta", "c"}, {"tav", "m"}};
    case NewItemKind::Type::text:
        return {{"fs", 24}, {"ffn", kNotoSans}, {"tc", kInk}, {"bc", -1}, {"ta", "l"}};
    case NewItemKind::Type::shape:
        return {{"st", static_cast<double>(shapeStyleCode(kind.shape))},
                {"bc", kWhite},
                {"brc", kInk},
                {"brw", 2},
                {"brr", kind.shape == ShapeKind::roundedRectangle ? 16 : 0},
                {"fs", 18},
                {"ffn", kNotoSans},
                {"tc", kInk}};
    }
    return {};
}

std::optional<BoardItem> newItem(const BoardState& state, const NewItemKind& kind, Point start, Point end, double scale,
                                 std::int64_t id, const QString& miroID)
{
    // Written as !(scale > 0) so that NaN is refused as well as zero and negative values.
    if (!(scale > 0) || !std::isfinite(scale) || !start.isFinite() || !end.isFinite())
        return std::nullopt;
    const double s = scale;
    const Rect dragged = Rect::fromPoints(start, end);
    const double minimum = minimumCreationDragPoints * s;
    // Both sides must reach the minimum: at scale 2 that is 16, so a 300 × 10 drag counts as a
    // click and gets the default size.
    const bool isDrag = dragged.width() >= minimum && dragged.height() >= minimum;

    Size world;
    Point centre;
    if (isDrag) {
        world = draggedSize(kind.type, dragged, s);
        // Anchored at the dragged rectangle's minimum corner, whichever way the drag ran. The
        // centre comes from the final size, which for text and stickers can differ from the
        // dragged one.
        centre = {dragged.minX() + world.width / 2, dragged.minY() + world.height / 2};
    } else {
        world = defaultSize(kind.type, s);
        // 160·s is half the default text width, so a clicked text box starts at the click and is
        // centred on it vertically; other kinds are centred on the click.
        centre = kind.type == NewItemKind::Type::text ? Point{start.x + 160 * s, start.y} : start;
    }
    // Size times scale must give the world size. At scale 2 a clicked shape covers 320 × 320 and
    // is stored as 160 × 160 with scale 2, while a frame stores its full 1600 × 900 with scale 1.
    const double storedScale = kind.type == NewItemKind::Type::frame ? 1 : s;

    BoardItem item;
    item.id = id;
    item.miroID = miroID;
    item.kind = kind.itemKind();
    item.position = ItemPosition::canvas(centre.x, centre.y);
    item.size = ItemSize{world.width / storedScale, world.height / storedScale};
    item.rotation = 0;
    item.scale = storedScale;
    if (kind.type == NewItemKind::Type::frame)
        item.text = QStringLiteral("Frame");
    item.style = defaultItemStyle(kind);
    item.source = JSONValue();

    // The item still has its canvas position here, and keeps it when no frame is found or the
    // local point is not finite.
    if (const auto target = reparentTarget(state, item, {}, centre))
        if (const auto* frame = target->asFrame()) {
            const Point local = frame->layout.localPoint(centre);
            if (local.isFinite()) {
                // Parent and position change together, because a parent position is read in the
                // parent's coordinates.
                item.parent = frame->item.id;
                item.position = ItemPosition::parent(local.x, local.y);
            }
        }
    // Finite inputs can still overflow in the sums and products above, so the result is checked
    // too.
    if (!isFiniteItem(item, true))
        return std::nullopt;
    return item;
}

std::optional<BoardItem> newConnector(const BoardState& state, Point start, Point end, double zoom, std::int64_t id,
                                      const QString& miroID)
{
    if (!(zoom > 0) || !std::isfinite(zoom) || !start.isFinite() || !end.isFinite())
        return std::nullopt;
    // Dividing by the zoom turns the threshold into world units: 4 at zoom 2, 16 at zoom 0.5.
    if (distance(start, end) < minimumCreationDragPoints / zoom)
        return std::nullopt;
    const auto endAt = [&](Point p) {
        // With an attached item, an end's coordinates are read as fractions of that item's box;
        // without one, as a world point.
        if (const auto target = attachTarget(state, p, zoom))
            return ConnectorEnd{target->point.x, target->point.y, target->id};
        return ConnectorEnd{p.x, p.y, std::nullopt};
    };

    BoardItem item;
    item.id = id;
    item.miroID = miroID;
    item.kind = ItemKind::line;
    // The connector has no place of its own; its ends carry the geometry.
    item.position = ItemPosition::None{};
    item.rotation = 0;
    item.scale = 1;
    item.style = {{"lc", 3355443}, {"ls", 2 / zoom}, {"lt", 2}, {"a_start", 0}, {"a_end", 9}};
    Connector connector;
    connector.start = endAt(start);
    connector.end = endAt(end);
    item.connector = std::move(connector);
    item.source = JSONValue();
    if (!isFiniteItem(item, true))
        return std::nullopt;
    return item;
}

} // namespace zuvo
