#pragma once
// The canvas's board without its decorations, as device pixels. The view's
// pixels are one run of `size` rows in `pixels`, starting at `start`, with no
// gap between rows: a pan by (dx, dy) pixels only moves the start by dy rows
// and dx pixels, and what that shifts across a row's edge lies in the strips
// the pan uncovers, which are drawn afresh. The board is opaque (drawn over
// its background), so the pixels are stored without alpha: drawing them out
// is a plain copy, not a blend.
#include "core/Model/Geometry/Point.h"

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QSize>

#include <vector>

namespace zuvo {

struct CanvasBoardCache {
    std::vector<quint32> pixels;
    QSize size;
    qsizetype start = 0;
    double devicePixelRatio = 0;
    double zoom = 0;
    Point origin;
    bool whole = true;         // the next paint draws everything
    std::vector<QRectF> dirty; // in the board layer's points (see LayerTrace)
    // What pictures arriving or fading in changed, in the same points, oldest
    // first and each once: while the view pans, a frame draws only some of
    // them, and the rest wait for the next.
    std::vector<QRectF> deferred;

    QImage view() const; // the view's pixels, shared, read-only
    QImage view();       // the same, to paint into
    // Moves the start against a pan by `shift` device pixels; false where
    // the run cannot move that far (the caller draws everything).
    bool pan(QPoint shift);
    void reset(QSize viewSize);
};

} // namespace zuvo
