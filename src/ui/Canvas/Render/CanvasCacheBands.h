#pragma once
// A repaint of the board cache split into bands of whole rows, each painted
// by a thread of its own into the same pixels, under a clip narrowed to the
// band so that the bands' writes never meet. Painted with the transform of
// the whole repaint and its lines cut as the whole repaint cuts them, a
// band's pixels come out as those of a repaint on one thread.
#include <QRect>

#include <vector>

namespace zuvo {

struct CanvasCacheBands {
    CanvasCacheBands() = delete;

    // A band is at least this many rows tall, and has at least this many
    // pixels to paint: waking the threads for less (a pan's strip, an
    // edit's few tiles) costs more than it saves, the more so while other
    // work (pictures decoding) keeps the cores busy.
    static constexpr int leastRows = 64;
    static constexpr qint64 leastPixels = 128 * 1024;

    // The rows of `bounds` cut into at most `count` bands of whole rows, top
    // to bottom, of equal height within a row, for a repaint of `pixels` in
    // them: one band where it is too small to share, or where Qt's
    // internals, which painting layers on several threads at once needs
    // (SharedPaintPriming, drawTextLine), may not be used (QtInternals).
    static std::vector<QRect> split(const QRect& bounds, qint64 pixels, int count);
};

} // namespace zuvo
