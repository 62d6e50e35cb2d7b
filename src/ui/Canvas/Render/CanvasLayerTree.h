#pragma once
// The renderer's retained layers: the root, the grid behind the board, the
// board layer holding one ItemLayer per visible item and one ConnectorLayer
// per visible connector, and six decoration layers in front; with them where
// each connector's path was built, the layers parked for their items' return
// (a pan away and back, a zoom across a power of two and back), and the
// layers that left the tree, let go a few at a time after the next frame.
#include "core/Model/Geometry/Point.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "ui/Canvas/Layers/ParkedItemLayers.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QObject;

namespace zuvo {

class CanvasGridLayer;
class CanvasLayer;
class ConnectorLayer;
class ItemLayer;
class LayerTraces;
class ShapeLayer;

class CanvasLayerTree {
public:
    static constexpr double decorationZPosition = 1'000'000'000;
    // Above the grid, below the decorations; the items order themselves within it.
    static constexpr double boardZPosition = 0;

    // Where a connector layer's path was built: its world path and style at a
    // zoom, drawn relative to `anchor` (a world point) so that a pan only moves
    // the layer.
    struct ConnectorPlacement {
        std::vector<Point> path;
        ResolvedStyle style;
        double zoom = 0; // the layout zoom it was built at
        Point anchor;
        // What else the path, its style and the caption were made from: while
        // these and the zoom stay, a pan only moves the layer.
        struct Inputs {
            std::int64_t revision = -1;
            double backingScale = 0;
            std::optional<std::int64_t> editedID; // the in-place editor's item
            bool storedPath = false;              // the document's path, not a drag preview
            bool operator==(const Inputs&) const = default;
        } inputs;
        // The shown scale from which a caption too small to read becomes
        // legible, and from which the caption laid out is shown.
        double captionLegibleFrom = std::numeric_limits<double>::infinity();
        double captionShownFrom = 0;
    };
    struct CaptionKey {
        QString text;
        std::optional<Point> middle;
        double zoom = 0;
        // The caption and its place whether shown or not: what changes
        // besides the zoom.
        QString source;
        std::optional<Point> sourceMiddle;
        bool operator==(const CaptionKey& other) const
        {
            return text == other.text && middle == other.middle && zoom == other.zoom;
        }
    };

    // `shown` tells whether the view shows frames; the layers that leave
    // are let go on `context`'s thread.
    CanvasLayerTree(std::function<bool()> shown, QObject& context);
    ~CanvasLayerTree();
    CanvasLayerTree(const CanvasLayerTree&) = delete;
    CanvasLayerTree& operator=(const CanvasLayerTree&) = delete;

    CanvasLayer& root() const { return *root_; }
    // The parent of the item and connector layers.
    CanvasLayer& board() const { return *board_; }
    CanvasGridLayer& grid() const { return *grid_; }
    ShapeLayer& find() const { return *find_; }
    ShapeLayer& currentFind() const { return *currentFind_; }
    ShapeLayer& selection() const { return *selection_; }
    ShapeLayer& guide() const { return *guide_; }
    ShapeLayer& attach() const { return *attach_; }
    ShapeLayer& marquee() const { return *marquee_; }
    // The decoration layers, in the order they are drawn.
    std::vector<const ShapeLayer*> decorations() const;
    // The root and the decoration layers cover the view's `bounds`.
    void placeFixedLayers(const QRectF& bounds);

    // Drops the layers of the ids; with `park`, item layers go to it (with
    // their `traces`) and connector layers to `parkedConnectors`, to be
    // taken back by an item that comes back into view.
    void remove(const std::vector<std::int64_t>& ids, ParkedItemLayers* park = nullptr,
                const LayerTraces* traces = nullptr);
    // Lets the parked connectors go, with their placements and caption keys.
    void clearParkedConnectors();
    // Every layer of the board gone, the parks emptied.
    void clear();

    // Layers that left the tree: on a shown view, those holding no picture
    // are let go after the next frame (or a moment later without one), a few
    // at a time, so that a pass dropping thousands (a zoom in) shows its
    // frame first and never stalls on their destruction.
    void retire(std::vector<std::shared_ptr<CanvasLayer>> layers);
    // After a frame: the next few go.
    void queueRelease();
    std::size_t retiredCount() const { return retired_.size(); }

    std::unordered_map<std::int64_t, std::shared_ptr<ItemLayer>> items;
    std::unordered_map<std::int64_t, std::shared_ptr<ConnectorLayer>> connectors;
    std::unordered_map<std::int64_t, ConnectorPlacement> placements;
    std::unordered_map<std::int64_t, CaptionKey> captionKeys;
    ParkedItemLayers parked; // item layers that left the view in a pan
    // Item layers that left the view in a zoom in within the layout zoom:
    // still children of the board layer and traced, as they stand, for a
    // zoom back out to take back (the only pass that does: any other gives
    // them back first).
    std::unordered_map<std::int64_t, std::shared_ptr<ItemLayer>> outOfView;
    // Those layers back among `items`; their ids, ascending.
    std::vector<std::int64_t> returnOutOfView();
    // Connector layers that left the view in a pan; their placements and
    // caption keys stay.
    std::unordered_map<std::int64_t, std::shared_ptr<ConnectorLayer>> parkedConnectors;
    double parkedZoom = 0; // the layout zoom the parked layers were built at
    // The item layers that left the view when a notch last crossed a power
    // of two, built at the layout zoom before (`previousParkedZoom`), kept
    // with those parked at it for a pass back there: a zoom in across a power
    // of two and back out takes them back as they were.
    ParkedItemLayers previousParked;
    double previousParkedZoom = 0;
    // While a picture is kept for a zoom series to come back to, the parks
    // of the layout zooms the series leaves behind, by layout zoom: the
    // layers the picture shows stand again when it comes back, however far
    // it went. Let go with the picture.
    std::map<double, ParkedItemLayers> asideParks;
    // The id's layer parked at another layout zoom than the current, no
    // longer parked, or null: built for that zoom, it is built again.
    std::shared_ptr<ItemLayer> takeParkedElsewhere(std::int64_t id);

private:
    void styleDecorationLayers();
    void releaseRetired();

    std::function<bool()> shown_;
    QObject& context_;
    std::shared_ptr<CanvasGridLayer> grid_;
    std::shared_ptr<CanvasLayer> root_;
    std::shared_ptr<CanvasLayer> board_; // holds the item and connector layers
    std::shared_ptr<ShapeLayer> find_;
    std::shared_ptr<ShapeLayer> currentFind_;
    std::shared_ptr<ShapeLayer> selection_;
    std::shared_ptr<ShapeLayer> guide_;
    std::shared_ptr<ShapeLayer> attach_;
    std::shared_ptr<ShapeLayer> marquee_;
    std::vector<std::shared_ptr<CanvasLayer>> retired_; // out of the tree, to be let go
    bool releaseQueued_ = false;
    bool unpaintedReleaseQueued_ = false; // for a view that shows no frame soon
};

} // namespace zuvo
