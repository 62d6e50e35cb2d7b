#pragma once
// A layer that fills and strokes one path (in local coordinates). A missing
// fill or stroke colour draws nothing of that part. Fill rule is non-zero
// winding, so overlapping sub-paths fill as one area.
#include "ui/Canvas/Scene/CanvasLayer.h"

#include <QVector>

namespace zuvo {

class ShapeLayer : public CanvasLayer {
public:
    QPainterPath path;
    // The line stroked when it is not the edge of `path` (a cloud's overlapping
    // lobes fill as `path` but are stroked round their union).
    std::optional<QPainterPath> strokePath;
    std::optional<QColor> fillColor;
    std::optional<QColor> strokeColor;
    double lineWidth = 1;
    Qt::PenCapStyle lineCap = Qt::FlatCap;
    Qt::PenJoinStyle lineJoin = Qt::MiterJoin;
    // Dash lengths in points (not pen widths); empty = solid.
    QVector<double> dashPattern;

    // What is fixed on screen rather than on the board, for a layer shown
    // `shown` times the size its paths were built at: the line's own width
    // (local points), the least width it is shown at and the dash lengths
    // (both in view points). Unset, `lineWidth` and `dashPattern` are used
    // as they are.
    struct OnScreen {
        double naturalWidth = 0;
        double minimumWidth = 0;
        double shown = 1;
        bool operator==(const OnScreen&) const = default;
    };
    std::optional<OnScreen> onScreen;

    void drawContent(QPainter& painter) const override;
    void primeSharedParts(SharedPaintPriming& priming) const override;
    // A filled shape while it is drawn as its box, and a line while it is
    // too short to draw; none where it has a shadow, children, a background
    // or a dashed line.
    std::optional<FlatPaint> flatPaint() const override;

    // While one lives on a thread, the lines that shape layers paint there
    // are cut to `deviceArea` (device pixels) instead of the painter's clip:
    // a part of a repaint painted under a narrower clip of its own (a band
    // of it on another thread) then cuts every line as the whole repaint
    // does, and draws the same pixels.
    class CutArea {
    public:
        explicit CutArea(const QRectF& deviceArea);
        ~CutArea();
        CutArea(const CutArea&) = delete;
        CutArea& operator=(const CutArea&) = delete;

    private:
        std::optional<QRectF> previous_;
    };

    // Filled shapes fewer device pixels across than this are drawn as their
    // box, without antialiasing.
    static constexpr double smallShapePixels = 8;
    // The device pixels a fill of `device` without antialiasing covers: Qt
    // rounds each edge.
    static QRect wholePixels(const QRectF& device);
};

} // namespace zuvo
