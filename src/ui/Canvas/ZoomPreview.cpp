#include "ui/Canvas/ZoomPreview.h"

namespace zuvo {

ZoomPreview::ZoomPreview(std::function<void()> settled)
{
    settle_.setSingleShot(true);
    settle_.setInterval(settleMilliseconds);
    QObject::connect(&settle_, &QTimer::timeout, [this, settled = std::move(settled)] {
        if (active_)
            settled();
    });
}

void ZoomPreview::step()
{
    active_ = true;
    settle_.start(); // restarted by every step
}

void ZoomPreview::end()
{
    active_ = false;
    settle_.stop();
}

QTransform ZoomPreview::transform(const Viewport& drawn, const Viewport& shown)
{
    // A world point w lies at (w - o1) z1 in the drawing and at (w - o2) z2 on
    // screen: scale by z2 / z1, then move by (o1 - o2) z2.
    if (!(drawn.zoom > 0) || !(shown.zoom > 0))
        return {};
    const double scale = shown.zoom / drawn.zoom;
    return QTransform::fromScale(scale, scale)
        * QTransform::fromTranslate((drawn.origin.x - shown.origin.x) * shown.zoom,
                                    (drawn.origin.y - shown.origin.y) * shown.zoom);
}

} // namespace zuvo
