#pragma once
// The plain values of one board item and its connector and image data, exactly
// as board.json holds them: no geometry, selection or view state.
#include "core/Model/ItemKind.h"
#include "core/Model/ItemPosition.h"
#include "core/Model/JSONValue.h"
#include "core/Model/Geometry/Rect.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace zuvo {

struct ItemSize {
    double width = 0;
    double height = 0;
    bool operator==(const ItemSize&) const = default;
};

// One end of a connector: attached (x, y fractions of the item's box) or free
// (x, y in board coordinates); missing coordinates are settled by the layout.
struct ConnectorEnd {
    std::optional<double> x;
    std::optional<double> y;
    std::optional<std::int64_t> attachedItem;
    bool operator==(const ConnectorEnd&) const = default;
};

struct Connector {
    ConnectorEnd start;
    ConnectorEnd end;
    JSONArray waypoints; // objects with numbers "x" and "y"
    JSONArray captions;  // objects with "text" (rich-text HTML) and "position"
    bool operator==(const Connector&) const = default;
};

struct ImageResource {
    QString resourceID; // also the asset file name without its extension
    QString boardID;    // the Miro board the image belongs to; may be empty
    std::optional<QString> name;
    std::optional<double> width;  // pixels
    std::optional<double> height; // pixels
    bool operator==(const ImageResource&) const = default;
};

struct BoardItem {
    std::int64_t id = 0;
    QString miroID;
    ItemKind kind = ItemKind::other;
    QString otherKind; // the stored name of a kind of `other`; empty for a drawn kind
    std::optional<std::int64_t> parent;
    ItemPosition position;
    std::optional<ItemSize> size;
    double rotation = 0; // degrees, about the centre
    double scale = 1;
    std::optional<QString> text; // rich-text HTML
    JSONObject style;            // Miro's short style keys
    std::optional<Connector> connector;
    std::optional<ImageResource> image;
    JSONValue source; // widget data kept from the import; null for items made here

    bool isConnector() const { return connector.has_value(); }

    // The kind's stored name: a drawn kind's own name, or the name kept for `other`.
    const QString& kindName() const { return kind == ItemKind::other ? otherKind : itemKindName(kind); }
    // The kind a stored name names; a name of no drawn kind is kept as it is.
    void setKindName(const QString& name);

    // The part of the picture an image item shows, in image pixels.
    std::optional<Rect> cropRect() const;
    // The same part as fractions of the picture, clipped to the picture.
    std::optional<Rect> normalizedCropRect() const;

    bool operator==(const BoardItem&) const = default;
};

} // namespace zuvo
