#pragma once
// A retained drawing layer: a tree of plain objects (neither QObjects nor
// widgets) that LayerPainter paints with a QPainter into the canvas view.
// Setting a property never paints nor calls update(), so a render pass can
// change many layers and repaint once. Coordinates are y-down, as in Qt. In
// Qt's terms, for a layer and its parent layer:
// - bounds: the local rectangle, as QGraphicsItem::boundingRect(); usually at (0, 0).
// - transformOrigin, position: the point of the bounds at transformOrigin (unit
//   coordinates, (0.5, 0.5) is the centre) lies at `position` in the parent's
//   coordinates; together they are QGraphicsItem::pos() with the transform
//   origin there.
// - localTransform: a QTransform applied about the transform origin.
// - zValue: the painting order among siblings, as QGraphicsItem::zValue();
//   equal values paint in insertion order.
// - hidden: not painted, children neither (!QWidget::isVisible()).
// - opacity: multiplied into QPainter::opacity() for the layer and its
//   children, each painted on its own (not as one group, as
//   QGraphicsOpacityEffect would).
// - backgroundColor, cornerRadius: the bounds filled, with rounded corners
//   when the radius is above 0, below everything else of the layer.
// - clipToBounds: clips the layer (all but its shadow) and its children to
//   the (rounded) bounds.
// - contents, contentsRect, contentsFit: a QImage drawn into the bounds;
//   contentsRect picks its part in unit coordinates; the fit scales it as
//   Qt::IgnoreAspectRatio, Qt::KeepAspectRatioByExpanding (overflow cut off)
//   or Qt::KeepAspectRatio.
// - pixelRatio: device pixels per layer unit of a cached raster image, as
//   QImage::devicePixelRatio().
// - shadow*: a soft shadow drawn below the layer, like QGraphicsDropShadowEffect.
// - drawContent(): the layer's own painting, as QGraphicsItem::paint().
// - primeSharedParts(): what that painting would build on first use in
//   objects it shares, named so that it is built before several threads
//   paint the layer at once (SharedPaintPriming).
// - flatPaint(): what the layer paints while small on screen, where that is
//   one box or nothing (FlatPaint).
#include "ui/Canvas/Scene/FlatPaint.h"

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
    enum class ContentsFit {
        stretch, // the contents rectangle is stretched to the bounds
        cover,   // fills the bounds keeping the aspect ratio, overflow cut off
        contain, // fits inside the bounds keeping the aspect ratio
    };

    CanvasLayer() = default;
    CanvasLayer(const CanvasLayer&) = delete;
    CanvasLayer& operator=(const CanvasLayer&) = delete;
    virtual ~CanvasLayer();

    // Geometry.
    QRectF bounds;                     // local rectangle, usually at (0, 0)
    QPointF position;                  // where the transform origin lies in the parent
    QPointF transformOrigin{0.5, 0.5}; // unit coordinates within the bounds
    double zValue = 0;                 // drawing order among siblings (stable by insertion)
    QTransform localTransform;         // applied about the anchor point
    double pixelRatio = 1;             // backing scale used when caching raster contents

    // Appearance.
    bool hidden = false;
    double opacity = 1;
    std::optional<QColor> backgroundColor;
    double cornerRadius = 0;
    bool clipToBounds = false;
    QImage contents;
    QRectF contentsRect{0, 0, 1, 1}; // unit rectangle of the contents image, y-down
    ContentsFit contentsFit = ContentsFit::stretch;

    // Shadow cast below the layer: the path (local coordinates) when set, else
    // the bounds. Opacity 0 means no shadow. The offset is measured in the
    // parent's coordinates, so a turned layer casts its shadow the same way
    // on screen as an upright one (light comes from one direction).
    double shadowOpacity = 0;
    // Layers fewer device pixels across than this cast no shadow.
    static constexpr double minimumShadowPixels = 8;
    double shadowRadius = 3;
    QPointF shadowOffset{0, 3};
    QColor shadowColor = Qt::black;
    std::optional<QPainterPath> shadowPath;

    // The frame in the parent's coordinates, ignoring the local transform;
    // setting it sets bounds (at the origin) and position.
    QRectF frame() const;
    void setFrame(const QRectF& frame);

    // The transform from this layer's local coordinates to its parent's.
    QTransform transformToParent() const;

    // Tree.
    CanvasLayer* parentLayer() const { return parent_; }
    const std::vector<std::shared_ptr<CanvasLayer>>& children() const { return children_; }
    void addChild(std::shared_ptr<CanvasLayer> layer);
    void removeFromParent();
    void removeAllChildren();
    // Removes the given children (others are ignored) in one pass over the
    // list, keeping the order of those that stay.
    void removeChildren(const std::vector<std::shared_ptr<CanvasLayer>>& leaving);
    // The same in time proportional to the leaving layers, moving the last
    // children into their places: for children drawn by their z positions
    // alone (distinct ones), whose list order does not matter.
    void removeChildrenUnordered(const std::vector<std::shared_ptr<CanvasLayer>>& leaving);

    // Draws this layer's own content (after background and contents image,
    // before children), in local coordinates.
    virtual void drawContent(QPainter& painter) const;
    // Whether `drawContent` draws anything (a layer that only holds children
    // covers nothing of its own).
    virtual bool drawsContent() const { return false; }
    // Whether `drawContent` draws the children too, so the painter leaves them.
    virtual bool drawsOwnChildren() const { return false; }
    // Names to `priming` every path this layer's painting fills, strokes or
    // clips to, and prepares what `drawContent` would make on first use
    // (children are primed on their own). Here the shadow's path: a layer
    // whose `drawContent` reads more overrides it, and calls this one.
    virtual void primeSharedParts(SharedPaintPriming& priming) const;
    // What the layer and its children paint while small on screen, in its
    // parent's coordinates: none where that may be more than one box. Here
    // nothing for a layer not painted, else none: a layer that paints no
    // more than a box while small says so by overriding it.
    virtual std::optional<FlatPaint> flatPaint() const;

protected:
    // For a layer that draws nothing itself: its children's box, where one
    // child at most paints one, and its shadow's size.
    std::optional<FlatPaint> flatPaintOfGroup() const;
    // Not painted at all.
    bool unpainted() const { return hidden || opacity <= 0; }
    // Painted whole, unclipped, with no background or picture of its own:
    // what it and its children draw is all it paints.
    bool plainlyPainted() const { return opacity == 1 && !clipToBounds && !backgroundColor && contents.isNull(); }

private:
    // Numbers the children from their list's index on.
    void renumberChildren(std::size_t from);

    CanvasLayer* parent_ = nullptr;
    std::size_t slot_ = 0; // the index in the parent's list
    std::vector<std::shared_ptr<CanvasLayer>> children_;
};

} // namespace zuvo
