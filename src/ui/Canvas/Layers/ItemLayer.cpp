/*
 * Turns an item's content into the state of a drawable layer: a body path, a picture or a kanban
 * drawing, with a label above the body. updateBody chooses between picture, freehand stroke and
 * outline, and the path is rebuilt only when its key changes. It also records the shown scale at
 * which the body's level of detail switches, which keepsItsLookAt later tests to tell whether the
 * built layer still serves. setShownScale and setShown adjust a built layer without touching its
 * path. showKanban empties the body and hides the label, and updateBody hides the kanban drawing
 * again.
 */
#include "ui/Canvas/Layers/ItemLayer.h"

#include "core/Model/Items/ItemData.h"
#include "ui/Canvas/Kanban/KanbanContentLayer.h"
#include "core/Import/Kanban/KanbanContent.h"
#include "ui/Canvas/Layers/DownloadProgressLayer.h"
#include "ui/Canvas/Layers/ShapeOutlineCache.h"
#include "ui/Canvas/Scene/ShapePaths.h"
#include "ui/Canvas/Text/TextBarsLayer.h"
#include "ui/Canvas/Text/TextLayer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <utility>

namespace zuvo {

namespace {

// Shared by all item layers and atomic, so layers built on different threads can add to it.
std::atomic<std::uint64_t> pathBuilds{0};

const QColor& placeholderFill()
{
    static const QColor color = QColor::fromRgbF(0.92f, 0.92f, 0.94f, 1.0f);
    return color;
}

const QColor& placeholderStroke()
{
    static const QColor color = QColor::fromRgbF(0.6f, 0.6f, 0.65f, 1.0f);
    return color;
}

// A picture cropped to a circle ("crop" member "shape" = "circle").
bool hasRoundCrop(const BoardItem& item)
{
    // A missing crop, a missing shape or a shape that is not a string all count as not round. The
    // comparison is case-sensitive.
    const JSONValue* crop = item.source.member(QStringLiteral("crop"));
    if (!crop)
        return false;
    const JSONValue* shape = crop->member(QStringLiteral("shape"));
    const QString* name = shape ? shape->asString() : nullptr;
    return name && *name == QLatin1String("circle");
}

// A finite number or 0, so that odd board data never reaches a path or a pen.
double finite(double value) { return std::isfinite(value) ? value : 0; }

} // namespace

ItemLayer::ItemLayer() : shape(std::make_shared<ShapeLayer>()), label(std::make_shared<TextLayer>())
{
    // The shape goes in before the label, so the text lies over the body.
    addChild(shape);
    addChild(label);
    // Both children scale about their top-left corner, which keeps them anchored to the box's
    // origin.
    shape->transformOrigin = QPointF(0, 0);
    label->transformOrigin = QPointF(0, 0);
    label->setTruncationMode(TextLayer::Truncation::end);
    label->hidden = true;
}

ItemLayer::~ItemLayer() = default;

std::uint64_t ItemLayer::pathBuildCount() { return pathBuilds.load(); }

void ItemLayer::setBodyPath(PathKey key)
{
    // An equal key means the path already in place is right, so nothing is built or counted. The
    // key must therefore hold every input the path depends on.
    if (pathKey_ && *pathKey_ == key)
        return;
    pathBuilds.fetch_add(1);
    QPainterPath path;
    // A box key carries zero for radius and zoom, so a zoom that leaves width and height alone
    // reuses the path. An outline key holds the zoom and is rebuilt.
    if (key.kind == PathKey::Kind::box) {
        shape->strokePath.reset();
        path.addRect(QRectF(0, 0, key.width, key.height));
    } else if (key.kind == PathKey::Kind::outline) {
        ShapeOutlineCache::Outline outline = ShapeOutlineCache::at(key.shape, key.width, key.height, key.radius,
                                                                   key.zoom);
        path = std::move(outline.fill);
        shape->strokePath = std::move(outline.stroke);
    } else {
        shape->strokePath.reset();
        // The stroke's points are y-down like this layer, so they are used as placed.
        const std::vector<Point> placed = fitPaintPoints(key.strokePoints, Size{key.width, key.height},
                                                         key.strokeWidth);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const QPointF p(finite(placed[i].x), finite(placed[i].y));
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
    }
    shape->path = path;
    pathKey_ = std::move(key);
}

void ItemLayer::clearBodyPath()
{
    shape->path = QPainterPath();
    shape->strokePath.reset();
    // Without dropping the key, a later setBodyPath with the same key would return early and leave
    // the body empty.
    pathKey_.reset();
}

void ItemLayer::updateBody(const Content& content, double width, double height, double zoom, double backingScale,
                           std::optional<BoardScale> board)
{
    // Reset first because the picture and stroke branches return early: neither has a box form,
    // and a boxUntil_ of 0 lets keepsItsLookAt accept any shown scale from 0 up for the body.
    shape->onScreen.reset();
    builtAsBox_ = false;
    boxUntil_ = 0;
    shape->setFrame(QRectF(0, 0, width, height));
    if (kanbanLayer)
        kanbanLayer->hidden = true; // the item stopped being a readable kanban widget

    if (!content.image.isNull()) {
        clearBodyPath();
        contents = content.image;
        const std::optional<Rect> crop = content.item.normalizedCropRect();
        contentsFit = crop ? ContentsFit::stretch : ContentsFit::cover;
        // Crop fractions are measured from the picture's top-left, like contentsRect.
        contentsRect = crop ? QRectF(crop->minX(), crop->minY(), crop->width(), crop->height()) : QRectF(0, 0, 1, 1);
        // Half the shorter side makes the rounding as large as fits: an 80 by 60 picture gets a
        // radius of 30.
        cornerRadius = hasRoundCrop(content.item) ? 0.5 * std::min(width, height) : 0;
        clipToBounds = true;
        shadowOpacity = 0;
        shadowPath.reset();
        return;
    }
    contents = QImage();
    cornerRadius = 0;
    clipToBounds = false;

    const ResolvedStyle& style = content.style;
    const double scale = content.layout.scale;
    if (const std::optional<PaintStroke> stroke = paintStroke(content.item)) {
        // The key keeps the stroke's width in its own space. The drawn width is set apart from it
        // below, so width 3 at zoom 2 and layout scale 0.5 draws 3 points wide.
        setBodyPath({PathKey::Kind::stroke, ShapeKind::rectangle, width, height, 0, stroke->points, stroke->width, 0});
        shape->fillColor.reset();
        shape->strokeColor = colorOf(style.lineColor);
        shape->lineWidth = finite(stroke->width * zoom * scale);
        shape->lineCap = Qt::RoundCap;
        shape->lineJoin = Qt::RoundJoin;
        shape->dashPattern.clear();
        shadowOpacity = 0;
        shadowPath.reset();
        return;
    }

    // The radius stops at half the shorter side: on a 100 by 40 box, a corner of 16 at layout
    // scale 1 and zoom 2 asks for 32 and gets 20.
    const double radius = std::max(0.0,
                                   finite(std::min(0.5 * std::min(width, height), style.cornerRadius * scale * zoom)));
    shape->lineCap = Qt::FlatCap;
    shape->lineJoin = Qt::MiterJoin;
    // Level of detail: a filled body a few device pixels across is drawn as
    // its box (see ShapeLayer), so its outline is not built.
    const bool filled = content.isPlaceholder || style.fill;
    const double shown = board ? board->shown : 1;
    const double side = std::max(width, height) * backingScale;
    // The shown scale from which the other level of detail applies.
    boxUntil_ = filled && side > 0 ? ShapeLayer::smallShapePixels / side : 0;
    builtAsBox_ = side * shown < ShapeLayer::smallShapePixels && filled;
    if (builtAsBox_)
        setBodyPath({PathKey::Kind::box, ShapeKind::rectangle, width, height, 0, {}, 0, 0});
    else
        setBodyPath({PathKey::Kind::outline, style.shape, width, height, radius, {}, 0, zoom});

    if (content.isPlaceholder)
        shape->fillColor = placeholderFill();
    else if (style.fill)
        shape->fillColor = colorOf(*style.fill);
    else
        shape->fillColor.reset();

    const double border = finite(style.borderWidth * scale * zoom);
    // The least widths keep an outline seen at any zoom, on screen.
    const auto floored = [&](double least) {
        // A border of 0.4 with a least width of 1 is drawn 1 wide. The unfloored border goes along
        // in onScreen, so the floor can be applied anew when setShown changes the scale.
        shape->lineWidth = std::max(least, border);
        if (board)
            shape->onScreen = ShapeLayer::OnScreen{border, least, board->shown};
    };
    if (content.isPlaceholder) {
        shape->strokeColor = placeholderStroke();
        floored(1.0);
        shape->dashPattern = {6, 4};
    } else if (!style.borderColor) {
        shape->strokeColor.reset();
        shape->lineWidth = 0;
        shape->dashPattern.clear();
    } else {
        shape->strokeColor = colorOf(*style.borderColor);
        floored(0.25);
        shape->dashPattern.clear();
    }
    // Must follow the border branches, since floored sets both the width and onScreen.
    if (content.loading) {
        shape->lineWidth = 0; // a picture on its way shows no outline
        shape->onScreen.reset();
    }

    const bool isSticker = content.item.kind == ItemKind::sticker;
    shadowOpacity = isSticker ? 0.18 : 0;
    shadowRadius = 4 * zoom;
    // Kept without the layer's own scale, so setShownScale multiplies from the built value each
    // time and scales never pile up. At zoom 2 it is 4 down, and an own scale of 0.5 makes that 2.
    builtShadowOffset_ = QPointF(0, 2 * zoom); // downward on screen
    shadowOffset = builtShadowOffset_ * ownScale_;
    shadowColor = Qt::black;
    // Taken after setBodyPath, so a note drawn as its box also casts a box's shadow.
    if (isSticker)
        shadowPath = shape->path;
    else
        shadowPath.reset();
}

QColor ItemLayer::colorOf(const RGBA& color)
{
    // Anything not finite becomes 0, even positive infinity, which clamping alone would turn into
    // 1.
    const auto unit = [](double c) { return std::isfinite(c) ? float(std::clamp(c, 0.0, 1.0)) : 0.0f; };
    return QColor::fromRgbF(unit(color.red), unit(color.green), unit(color.blue), unit(color.alpha));
}

double ItemLayer::imageArrivedOpacity(double seconds)
{
    // Written as a negated test so that NaN also gives 0. For example, 0.1 seconds into the fade
    // gives 0.4.
    if (!(seconds > 0))
        return 0;
    return std::min(1.0, seconds / imageArrivedDuration);
}

bool ItemLayer::keepsItsLookAt(double shown) const
{
    // The label is laid out from where it becomes legible, and the body's
    // level of detail changes at one size.
    if (shown >= legibleFrom_ || !titleKeepsItsScaleAt(shown))
        return false;
    // With boxUntil_ at 0.05, a body built as a box holds at 0.04 but not at 0.05, and one built
    // as an outline the other way round.
    return builtAsBox_ ? shown < boxUntil_ : shown >= boxUntil_;
}

bool ItemLayer::setShownScale(double shown, double scale, const QTransform& rotation)
{
    localTransform = scale == 1 ? rotation : QTransform::fromScale(scale, scale) * rotation;
    ownScale_ = scale;
    shadowOffset = builtShadowOffset_ * scale;
    return setShown(shown);
}

bool ItemLayer::setShown(double shown)
{
    if (shape->onScreen)
        shape->onScreen->shown = shown;
    // A label laid out shows where it is large enough to read.
    if (labelShownFrom_ <= 0)
        return false;
    // The negated test hides the text for a NaN scale too.
    const bool hidden = !(shown >= labelShownFrom_);
    CanvasLayer& text = barred_ ? static_cast<CanvasLayer&>(*textBars) : *label;
    // The exchange stores the new state and yields the old one, so the result is true only when
    // visibility really changed.
    return std::exchange(text.hidden, hidden) != hidden;
}

void ItemLayer::updateLoading(const Content& content, double width, double height)
{
    // Compares with the previous call, so it must run before wasLoading is overwritten. A picture
    // present from the start, or a loading that ends without one, starts no fade.
    if (wasLoading && !content.image.isNull())
        ++imageArrivedFades; // the picture has just arrived
    wasLoading = content.loading.has_value();

    // A box under 24 points on its shorter side shows no bar, and one that shrinks below that
    // loses the bar it had. Decoding shows none either.
    if (content.loading && content.loading->kind == Loading::Kind::downloading && std::min(width, height) >= 24) {
        if (!progressBar) {
            progressBar = std::make_shared<DownloadProgressLayer>();
            addChild(progressBar);
        }
        progressBar->update(content.loading->fraction, width, height);
        return;
    }
    if (progressBar) {
        progressBar->removeFromParent();
        progressBar.reset();
    }
}

void ItemLayer::showKanban(const KanbanContent& widget, double width, double height, double backingScale)
{
    clearBodyPath();
    label->hidden = true;
    hideTextBars();
    // Infinity keeps the label from ever asking for a rebuild in keepsItsLookAt, as no finite
    // shown scale reaches it.
    legibleFrom_ = std::numeric_limits<double>::infinity();
    contents = QImage();
    shadowOpacity = 0;
    shadowPath.reset();
    if (!kanbanLayer) {
        kanbanLayer = std::make_shared<KanbanContentLayer>();
        addChild(kanbanLayer);
    }
    kanbanLayer->hidden = false;
    kanbanLayer->update(widget, width, height, backingScale);
}

} // namespace zuvo
