#include "ui/Canvas/Render/ZoomPreview.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace zuvo {

ZoomPreview::ZoomPreview(std::function<void()> settled, Clock clock) : clock_(std::move(clock))
{
    if (!clock_)
        clock_ = [] {
            using namespace std::chrono;
            return std::int64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
        };
    settle_.setSingleShot(true);
    QObject::connect(&settle_, &QTimer::timeout, [this, settled = std::move(settled)] {
        if (!active_)
            return;
        const std::int64_t start = clock_();
        settled();
        settledAt_ = start;
        busy_ = clock_() - start; // a view that shows no frame counts the pass alone
        settledShown_ = false;
    });
}

void ZoomPreview::setClock(Clock clock) { clock_ = std::move(clock); }

void ZoomPreview::step(bool cheap)
{
    cheap_ = cheap;
    const std::int64_t now = clock_();
    inSeries_ = lastStep_ && now - *lastStep_ - busy_ - worked_ < seriesMilliseconds;
    settledAt_.reset();
    busy_ = 0;
    worked_ = 0;
    lastStep_ = now;
    active_ = true;
    settle_.start(settleMilliseconds); // until its preview is drawn, or the series pauses
}

std::int64_t ZoomPreview::seriesLeft() const
{
    // The rule of `step`: the gap to the latest step, less the settle's time.
    if (!lastStep_)
        return 0;
    return std::max<std::int64_t>(0, *lastStep_ + busy_ + seriesMilliseconds - clock_());
}

void ZoomPreview::shown()
{
    // Started at most once per step: a frame drawn again before the settle
    // (an expose) leaves it where it is.
    if (active_ && (!inSeries_ || cheap_) && settle_.interval() != 0)
        settle_.start(0);
}

void ZoomPreview::settledShown()
{
    if (!settledAt_ || std::exchange(settledShown_, true))
        return;
    busy_ = clock_() - *settledAt_;
}

void ZoomPreview::workedSince(std::int64_t start) { worked_ += clock_() - start; }

void ZoomPreview::end()
{
    active_ = false;
    settle_.stop();
}

std::optional<int> ZoomPreview::settleDelay() const
{
    if (!active_ || !settle_.isActive())
        return std::nullopt;
    return settle_.interval();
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

Viewport ZoomPreview::settledViewport(const Viewport& shown, const Viewport& drawn, double devicePixelRatio)
{
    // Steps in and back out multiply to the drawn zoom up to rounding.
    constexpr double rounding = 1e-9;
    const double scale = drawn.zoom * devicePixelRatio;
    if (!(scale > 0) || !std::isfinite(scale) || !(std::abs(shown.zoom / drawn.zoom - 1) < rounding))
        return shown;
    // The picture's pixel (0, 0) lands at (drawn.origin - shown.origin) × scale.
    const double dx = (drawn.origin.x - shown.origin.x) * scale;
    const double dy = (drawn.origin.y - shown.origin.y) * scale;
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return shown;
    Viewport snapped = shown;
    snapped.zoom = drawn.zoom;
    snapped.origin = {drawn.origin.x - std::round(dx) / scale, drawn.origin.y - std::round(dy) / scale};
    return snapped;
}

} // namespace zuvo
