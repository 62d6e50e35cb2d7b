#include "ui/Canvas/Layers/ShapeLayer.h"

#include "core/Model/Geometry/IntegerGeometry.h"
#include "ui/Canvas/Scene/SharedPaintPriming.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <utility>

namespace zuvo {

namespace {

// Liang–Barsky: the part of segment a–b inside r, or false when none is.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start = a;
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

// A polyline (move and line elements only) reduced to what lies in `visible`.
// Qt strokes the whole length of a path whatever the clip, so a connector
// routed far beyond the view would otherwise cost its full length on every
// paint. None when the path has curves or already lies inside.
std::optional<QPainterPath> clippedPolyline(const QPainterPath& path, const QRectF& visible)
{
    if (visible.contains(path.boundingRect()))
        return std::nullopt;
    QPainterPath clipped;
    QPointF previous;
    QPointF lastEnd(qInf(), qInf());
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF point(e.x, e.y);
        if (e.isMoveTo()) {
            previous = point;
            continue;
        }
        if (!e.isLineTo())
            return std::nullopt;
        QPointF a = previous, b = point;
        previous = point;
        if (!clipSegment(a, b, visible))
            continue;
        if (a != lastEnd)
            clipped.moveTo(a);
        clipped.lineTo(b);
        lastEnd = b;
    }
    return clipped;
}

thread_local std::optional<QRectF> cutArea; // in device pixels

// The device's area in the painter's current coordinates, within the cut
// area or else its clip where it has one (a pan's strip of the board
// cache), grown by `margin`.
std::optional<QRectF> visibleArea(const QPainter& painter, double margin)
{
    const QPaintDevice* device = painter.device();
    bool invertible = false;
    const QTransform toLocal = painter.worldTransform().inverted(&invertible);
    if (!device || !invertible)
        return std::nullopt;
    QRectF area = toLocal.mapRect(QRectF(0, 0, device->width(), device->height()));
    if (cutArea) {
        if (const QRectF cut = area & toLocal.mapRect(*cutArea); !cut.isEmpty())
            area = cut;
    } else if (painter.hasClipping())
        if (const QRectF clipped = area & painter.clipBoundingRect(); !clipped.isEmpty()) // the same coordinates
            area = clipped;
    return area.adjusted(-margin, -margin, margin, margin);
}

// Device pixels per local point of the painter's current transform.
double deviceScale(const QPainter& painter) { return std::sqrt(std::abs(painter.worldTransform().determinant())); }

// Fills the rectangle without antialiasing, leaving the painter as it was.
// Under a scale, those whole pixels are filled with antialiasing on, which
// covers them exactly: switching antialiasing off and on under a clip (a
// pan's strip) would make Qt replay the clip twice.
void fillBox(QPainter& painter, const QRectF& box, const QColor& color)
{
    const QTransform transform = painter.worldTransform();
    if (transform.type() <= QTransform::TxScale) {
        const QRect pixels = ShapeLayer::wholePixels(transform.mapRect(box));
        if (pixels.isEmpty())
            return;
        painter.setWorldTransform(QTransform());
        painter.fillRect(pixels, color);
        painter.setWorldTransform(transform);
        return;
    }
    const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(box, color);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
}

} // namespace

QRect ShapeLayer::wholePixels(const QRectF& device)
{
    const QRectF r = device.normalized();
    const int left = clampedInt(std::round(r.left())), top = clampedInt(std::round(r.top()));
    return QRect(left, top, clampedInt(std::round(r.right())) - left, clampedInt(std::round(r.bottom())) - top);
}

ShapeLayer::CutArea::CutArea(const QRectF& deviceArea) : previous_(std::exchange(cutArea, deviceArea)) {}

ShapeLayer::CutArea::~CutArea() { cutArea = previous_; }

void ShapeLayer::primeSharedParts(SharedPaintPriming& priming) const
{
    CanvasLayer::primeSharedParts(priming);
    priming.path(path);
    if (strokePath)
        priming.path(*strokePath);
}

std::optional<FlatPaint> ShapeLayer::flatPaint() const
{
    // The same choices as drawContent's below, at the shape's own scale.
    if (unpainted())
        return FlatPaint::nothing();
    if (!plainlyPainted() || shadowOpacity > 0 || !children().empty())
        return std::nullopt;
    if (path.isEmpty())
        return FlatPaint::nothing();
    const bool fills = fillColor && fillColor->alpha() > 0;
    const bool mayStroke = strokeColor && strokeColor->alpha() > 0;
    const QRectF box = path.controlPointRect();
    const double side = std::max(box.width(), box.height());
    FlatPaint local;
    if (fills) {
        // Its box while small, its line left out while under a pixel wide.
        local.box = box;
        local.color = *fillColor;
        local.addTest(side, smallShapePixels, 0);
        if (mayStroke) {
            if (!dashPattern.isEmpty())
                return std::nullopt;
            local.line = onScreen
                             ? FlatPaint::Line{0, onScreen->naturalWidth, onScreen->minimumWidth, &onScreen->shown, 0}
                             : FlatPaint::Line{lineWidth, 0, 0, nullptr, 0};
        }
    } else if (mayStroke) {
        local.addTest(side, 1, 0); // a line under a pixel long draws nothing
    }
    return local.under(transformToParent());
}

void ShapeLayer::drawContent(QPainter& painter) const
{
    // Bands of a repaint paint a layer on several threads at once: each
    // reads paths of its own, copies (as Qt allows for implicitly shared
    // values) of data that priming has made complete.
    const QPainterPath path = this->path;
    if (path.isEmpty())
        return;
    const double scale = deviceScale(painter);
    // View points per local point: the width's floor and the dashes hold on screen.
    const double perView = onScreen && onScreen->shown > 0 ? onScreen->shown : 1;
    const double lineWidth = onScreen && perView > 0
                                 ? std::max(onScreen->minimumWidth / perView, onScreen->naturalWidth)
                                 : this->lineWidth;
    const QRectF box = path.controlPointRect();
    const double deviceSide = std::max(box.width(), box.height()) * scale;
    // Level of detail: a shape a pixel or less across is one dot; a line
    // narrower than a pixel is drawn one pixel wide without antialiasing, with
    // its colour's alpha scaled by its width, which looks the same and costs
    // far less.
    if (deviceSide < 1 && !(strokeColor && lineWidth > 0)) {
        if (fillColor && fillColor->alpha() > 0)
            fillBox(painter, box, *fillColor);
        return;
    }
    if (deviceSide < 1 && !(fillColor && fillColor->alpha() > 0))
        return; // a line shorter than a pixel
    if (fillColor && fillColor->alpha() > 0) {
        if (deviceSide < smallShapePixels) {
            // A few pixels across: its outline cannot be told from its box.
            fillBox(painter, box, *fillColor);
        } else if (path.fillRule() == Qt::WindingFill) {
            painter.fillPath(path, *fillColor);
        } else {
            QPainterPath winding = path;
            winding.setFillRule(Qt::WindingFill);
            painter.fillPath(winding, *fillColor);
        }
    }
    if (strokeColor && lineWidth > 0 && strokeColor->alpha() > 0) {
        // The fill rule does not change a stroke.
        const QPainterPath p = strokePath ? *strokePath : path;
        if (lineWidth * scale < 1 && dashPattern.isEmpty()) {
            if (deviceSide < smallShapePixels && fillColor)
                return; // a sub-pixel outline of a tiny shape adds nothing
            QColor faint = *strokeColor;
            faint.setAlphaF(float(std::clamp(strokeColor->alphaF() * lineWidth * scale, 0.0, 1.0)));
            const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::Antialiasing, false);
            const QPen hairline(faint, 0, Qt::SolidLine, lineCap, lineJoin); // one device pixel wide
            std::optional<QPainterPath> clipped;
            if (const auto area = visibleArea(painter, 2))
                clipped = clippedPolyline(p, *area);
            painter.strokePath(clipped ? *clipped : p, hairline);
            painter.setRenderHint(QPainter::Antialiasing, smooth);
            return;
        }
        QPen pen(*strokeColor, lineWidth, Qt::SolidLine, lineCap, lineJoin);
        if (!dashPattern.isEmpty()) {
            // Qt measures dashes in pen widths.
            QVector<qreal> dashes;
            for (double d : dashPattern)
                dashes.push_back(d / perView / lineWidth);
            pen.setDashPattern(dashes);
        }
        if (dashPattern.isEmpty()) {
            // Keep the cut ends (and their caps) well outside the device.
            if (const auto area = visibleArea(painter, 2 * lineWidth + 2)) {
                if (auto clipped = clippedPolyline(p, *area)) {
                    painter.strokePath(*clipped, pen);
                    return;
                }
            }
        }
        painter.strokePath(p, pen);
    }
}

} // namespace zuvo
