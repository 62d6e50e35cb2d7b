#include "ui/Canvas/Render/CanvasBoardCache.h"

#include <cstring>

namespace zuvo {

// The buffer holds the view's run with half a view's pixels free on either
// side: most pans move the start within it, and the run is copied back to the
// middle only once a pan would carry it past an end.
void CanvasBoardCache::reset(QSize viewSize)
{
    size = viewSize;
    const qsizetype run = qsizetype(size.width()) * size.height();
    pixels.assign(std::size_t(run * 2), 0);
    start = run / 2;
    whole = true;
}

QImage CanvasBoardCache::view() const
{
    return QImage(reinterpret_cast<const uchar*>(pixels.data() + start), size.width(), size.height(),
                  qsizetype(size.width()) * 4, QImage::Format_RGB32);
}

QImage CanvasBoardCache::view()
{
    return QImage(reinterpret_cast<uchar*>(pixels.data() + start), size.width(), size.height(),
                  qsizetype(size.width()) * 4, QImage::Format_RGB32);
}

bool CanvasBoardCache::pan(QPoint shift)
{
    // View pixel (x, y) shows what (x - dx, y - dy) showed.
    const qsizetype run = qsizetype(size.width()) * size.height();
    const qsizetype step = qsizetype(shift.y()) * size.width() + shift.x();
    const qsizetype limit = qsizetype(pixels.size()) - run;
    if (start - step >= 0 && start - step <= limit) {
        start -= step;
        return true;
    }
    // Back to where the moved run lands in the middle, if it can.
    const qsizetype middle = limit / 2 + step;
    if (middle < 0 || middle > limit)
        return false;
    std::memmove(pixels.data() + middle, pixels.data() + start, std::size_t(run) * sizeof(quint32));
    start = middle - step;
    return true;
}

} // namespace zuvo
