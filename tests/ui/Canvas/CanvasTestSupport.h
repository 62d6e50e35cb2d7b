#pragma once
// Small helpers of the canvas tests: waiting for background decodes, painting a
// view into an image, reading the colour shown at a world point, comparing
// two pictures and listing the layers a view holds.
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/TextEditing/ItemTextEditor.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>

namespace zuvo::canvastest {

// Waits (event loop running) until the view's image decodes have come back,
// their layers show them and, on a shown view, have faded in.
inline bool waitForDecodes(BoardCanvasView& view, int timeoutMs = 20000)
{
    const bool done = QTest::qWaitFor([&] { return view.renderer().imageCache().pendingDecodes() == 0; }, timeoutMs);
    QCoreApplication::processEvents();
    return done && QTest::qWaitFor([&] { return view.renderer().arrivalFadeCount() == 0; }, timeoutMs);
}

inline QImage paintView(BoardCanvasView& view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image);
    return image;
}

// What a layer of the board (an item's or a connector's) maps its own
// coordinates to in the view, through the board layer.
inline QTransform layerToView(const BoardCanvasView& view, const CanvasLayer& layer)
{
    return layer.transformToParent() * view.renderer().boardLayer().transformToParent();
}

// Where a layer of the board stands in the view.
inline QPointF viewPosition(const BoardCanvasView& view, const CanvasLayer& layer)
{
    return view.renderer().boardLayer().transformToParent().map(layer.position);
}

inline QColor colorAtWorld(const BoardCanvasView& view, const QImage& image, Point world)
{
    const Point v = view.mapping().worldToView(world);
    return image.pixelColor(int(std::floor(v.x)), int(std::floor(v.y)));
}

inline bool near(const QColor& a, const QColor& b, int tolerance = 16)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The pixels of two pictures of one size whose channels differ by more than
// `tolerance` levels. Alpha counts unless `opaque`.
inline qint64 differingPixels(const QImage& a, const QImage& b, int tolerance, bool opaque = false)
{
    const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    qint64 off = 0;
    for (int y = 0; y < pa.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(pa.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(pb.constScanLine(y));
        for (int x = 0; x < pa.width(); ++x) {
            const QRgb p = la[x], q = lb[x];
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance
                || (!opaque && std::abs(qAlpha(p) - qAlpha(q)) > tolerance))
                ++off;
        }
    }
    return off;
}

// The share of pixels whose channels differ by more than 2 levels (all of
// them for pictures of different sizes). Alpha counts unless `opaque`.
inline double mismatch(const QImage& a, const QImage& b, bool opaque = false)
{
    if (a.size() != b.size())
        return 1;
    return double(differingPixels(a, b, 2, opaque)) / (double(a.width()) * a.height());
}

// The ids of the item and connector layers the view holds.
inline std::set<std::int64_t> layerIDs(const BoardCanvasView& view)
{
    std::set<std::int64_t> ids;
    for (const auto& [id, layer] : view.renderer().itemLayers())
        ids.insert(id);
    for (const auto& [id, layer] : view.renderer().connectorLayers())
        ids.insert(id);
    return ids;
}

} // namespace zuvo::canvastest

// Printed by gtest when a colour check fails.
inline void PrintTo(const QColor& color, std::ostream* os)
{
    *os << "rgb(" << color.red() << ", " << color.green() << ", " << color.blue() << ")";
}
