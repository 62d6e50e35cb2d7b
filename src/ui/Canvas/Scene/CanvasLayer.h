#pragma once
// A retained drawing layer: a tree of plain objects (neither QObjects nor
// widgets) that LayerPainter paints with a QPainter into the canvas view.
// Setting a property never paints nor calls update(), so a render pass can
// change many layers and repaint once. Coordinates are y-down, as in Qt. In
// Qt's terms, for a layer and its superlayer (parent):
// - bounds: the local rectangle, as QGraphicsItem::boundingRect(); usually at (0, 0).
// - anchorPoint, position: the point of the bounds at anchorPoint (unit
//   coordinates, (0.5, 0.5) is the centre) lies at `position` in the parent's
//   coordinates; together they are QGraphicsItem::pos() with the transform
//   origin at the anchor.
// - affineTransform: a QTransform applied about the anchor point.
// - zPosition: the painting order among siblings, as QGraphicsItem::zValue();
//   equal values paint in insertion order.
// - hidden: not painted, sublayers neither (!QWidget::isVisible()).
// - opacity: multiplied into QPainter::opacity() for the layer and its
//   sublayers, each painted on its own (not as one group, as
//   QGraphicsOpacityEffect would).
// - backgroundColor, cornerRadius: the bounds filled, with rounded corners
//   when the radius is above 0, below everything else of the layer.
// - masksToBounds: clips the layer (all but its shadow) and its sublayers to
//   the (rounded) bounds.
// - contents, contentsRect, contentsGravity: a QImage drawn into the bounds;
//   contentsRect picks its part in unit coordinates; the gravity scales it as
//   Qt::IgnoreAspectRatio, Qt::KeepAspectRatioByExpanding (overflow cut off)
//   or Qt::KeepAspectRatio.
// - contentsScale: device pixels per layer unit of a cached raster image, as
//   QImage::devicePixelRatio().
// - shadow*: a soft shadow drawn below the layer, like QGraphicsDropShadowEffect.
// - drawContent(): the layer's own painting, as QGraphicsItem::paint().
// - primeSharedParts(): what that painting would build on first use in
//   objects it shares, named so that it is built before several threads
//   paint the layer at once (SharedPaintPriming).
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace zuvo {

class SharedPaintPriming;

class CanvasLayer : public std::enable_shared_from_this<CanvasLayer> {
public:
    enum class ContentsGravity {
        resize,           // the contents rectangle is stretched to the bounds
        resizeAspectFill, // fills the bounds keeping the aspect ratio, overflow cut off
        resizeAspect,     // fits inside the bounds keeping the aspect ratio
    };

    CanvasLayer() = default;
    CanvasLayer(const CanvasLayer&) = delete;
    CanvasLayer& operator=(const CanvasLayer&) = delete;
    virtual ~CanvasLayer();

    // Geometry.
    QRectF bounds;                 // local rectangle, usually at (0, 0)
    QPointF position;              // where the anchor point lies in the superlayer
    QPointF anchorPoint{0.5, 0.5}; // unit coordinates within the bounds
    double zPosition = 0;          // drawing order among siblings (stable by insertion)
    QTransform affineTransform;    // applied about the anchor point
    double contentsScale = 1;      // backing scale used when caching raster contents

    // Appearance.
    bool hidden = false;
    double opacity = 1;
    std::optional<QColor> backgroundColor;
    double cornerRadius = 0;
    bool masksToBounds = false;
    QImage contents;
    QRectF contentsRect{0, 0, 1, 1}; // unit rectangle of the contents image, y-down
    ContentsGravity contentsGravity = ContentsGravity::resize;

    // Shadow cast below the layer: the path (local coordinates) when set, else
    // the bounds. Opacity 0 means no shadow. The offset is measured in the
    // superlayer's coordinates, so a turned layer casts its shadow the same way
    // on screen as an upright one (light comes from one direction).
    double shadowOpacity = 0;
    double shadowRadius = 3;
    QPointF shadowOffset{0, 3};
    QColor shadowColor = Qt::black;
    std::optional<QPainterPath> shadowPath;

    // The frame in the superlayer's coordinates, ignoring the affine transform;
    // setting it sets bounds (at the origin) and position.
    QRectF frame() const;
    void setFrame(const QRectF& frame);

    // The transform from this layer's local coordinates to its superlayer's.
    QTransform transformToSuperlayer() const;

    // Tree.
    CanvasLayer* superlayer() const { return superlayer_; }
    const std::vector<std::shared_ptr<CanvasLayer>>& sublayers() const { return sublayers_; }
    void addSublayer(std::shared_ptr<CanvasLayer> layer);
    void removeFromSuperlayer();
    void removeAllSublayers();
    // Removes the given sublayers (others are ignored) in one pass over the
    // list, keeping the order of those that stay.
    void removeSublayers(const std::vector<std::shared_ptr<CanvasLayer>>& leaving);
    // The same in time proportional to the leaving layers, moving the last
    // sublayers into their places: for sublayers drawn by their z positions
    // alone (distinct ones), whose list order does not matter.
    void removeSublayersUnordered(const std::vector<std::shared_ptr<CanvasLayer>>& leaving);

    // Draws this layer's own content (after background and contents image,
    // before sublayers), in local coordinates.
    virtual void drawContent(QPainter& painter) const;
    // Whether `drawContent` draws anything (a layer that only holds sublayers
    // covers nothing of its own).
    virtual bool drawsContent() const { return false; }
    // Whether `drawContent` draws the sublayers too, so the painter leaves them.
    virtual bool drawsOwnSublayers() const { return false; }
    // Names to `priming` every path this layer's painting fills, strokes or
    // clips to, and prepares what `drawContent` would make on first use
    // (sublayers are primed on their own). Here the shadow's path: a layer
    // whose `drawContent` reads more overrides it, and calls this one.
    virtual void primeSharedParts(SharedPaintPriming& priming) const;

private:
    // Numbers the sublayers from their list's index on.
    void renumberSublayers(std::size_t from);

    CanvasLayer* superlayer_ = nullptr;
    std::size_t slot_ = 0; // the index in the superlayer's list
    std::vector<std::shared_ptr<CanvasLayer>> sublayers_;
};

} // namespace zuvo
