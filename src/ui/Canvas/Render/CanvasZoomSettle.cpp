// The picture a zoom gesture comes back to. A lone wheel notch settles at
// once, and its pass repaints the whole board cache at the new zoom; when
// more notches follow in a series and end back at the zoom before the first,
// the picture from before it is still right but for the layers that changed
// since. It is kept, one view-sized image, from that settle until the series
// ends (or no series follows), and the pass that ends the series takes it
// back: moved by whole pixels like a pan, drawn again only where a layer
// entered, left, moved or changed its drawing since.
#include "ui/Canvas/Render/CanvasZoomSettle.h"

#include "ui/Canvas/Render/CanvasBoardCache.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace zuvo {

CanvasZoomSettle::CanvasZoomSettle(std::function<void()> settle, QObject& context) : preview_(std::move(settle))
{
    expiry_.setSingleShot(true);
    expiry_.setInterval(ZoomPreview::seriesMilliseconds);
    expiry_.callOnTimeout(&context, [this] {
        if (preview_.isActive()) // the settle of the series lets it go
            return;
        // The timer only wakes this up: the preview's clock tells whether a
        // step may still continue the series, as the step itself will ask.
        // A settle pass longer than a series' gap thus does not end it.
        if (const std::int64_t left = preview_.seriesLeft(); left > 0)
            expiry_.start(int(left));
        else
            drop();
    });
}

void CanvasZoomSettle::keep(const CanvasBoardCache& cache, const std::optional<CanvasPassKey>& lastPassKey,
                            const LayerTraces& traces)
{
    drop();
    // Only a cache that shows the last pass's layers (up to its dirty areas)
    // at their zoom; the traces tell what each of them covers.
    if (!lastPassKey || cache.whole || cache.zoom != lastPassKey->zoom || !(cache.devicePixelRatio > 0)
        || cache.size.isEmpty())
        return;
    ReturnPicture kept;
    kept.pixels = std::as_const(cache).view().copy();
    kept.drawn = Viewport{cache.origin, cache.zoom};
    kept.devicePixelRatio = cache.devicePixelRatio;
    kept.key = *lastPassKey;
    kept.dirty = cache.dirty;
    kept.dirty.insert(kept.dirty.end(), cache.deferred.begin(), cache.deferred.end());
    kept.traces = traces.all();
    picture_ = std::move(kept);
    expiry_.start();
}

bool CanvasZoomSettle::fits(const Viewport& viewport, CanvasPassKey key, double devicePixelRatio) const
{
    if (!picture_)
        return false;
    const ReturnPicture& kept = *picture_;
    const Viewport settled = ZoomPreview::settledViewport(viewport, kept.drawn, kept.devicePixelRatio);
    key.zoom = settled.zoom;
    return settled.zoom == kept.drawn.zoom && key == kept.key && kept.devicePixelRatio == devicePixelRatio;
}

void CanvasZoomSettle::stepped()
{
    if (picture_)
        expiry_.start();
}

std::vector<QRectF> CanvasZoomSettle::takeBack(CanvasBoardCache& cache, const std::optional<CanvasPassKey>& lastPassKey,
                                               double ratio, QSize pixels, const LayerTraces& traces)
{
    if (!picture_)
        return {};
    const ReturnPicture& kept = *picture_;
    std::vector<QRectF> changed;
    // The same document, revision, zoom, size and edit as the pass it shows
    // (a pass during a drag keeps no key), on the same screen.
    if (lastPassKey && *lastPassKey == kept.key && kept.devicePixelRatio == ratio && kept.pixels.size() == pixels
        && cache.size == pixels) {
        changed = changedSince(traces);
        std::memcpy(cache.pixels.data() + cache.start, kept.pixels.constBits(), std::size_t(kept.pixels.sizeInBytes()));
        cache.devicePixelRatio = ratio;
        cache.zoom = kept.drawn.zoom;
        cache.origin = kept.drawn.origin;
        cache.whole = false;
        cache.dirty.clear();
        cache.deferred.clear(); // what waited was the other picture's
    }
    drop();
    return changed;
}

void CanvasZoomSettle::drop()
{
    picture_.reset();
    expiry_.stop();
}

std::vector<QRectF> CanvasZoomSettle::changedSince(const LayerTraces& traces) const
{
    // A layer that stands where it stood with the drawing it had is in the
    // picture as it is; any other covered what it covers now, or covered
    // before, in the picture. Layers that left in between and came back
    // unchanged (a zoom in and back out parks them) are neither.
    const ReturnPicture& kept = *picture_;
    std::vector<QRectF> changed = kept.dirty;
    std::size_t stayed = 0;
    for (const LayerTrace& before : kept.traces) {
        const LayerTrace* now = traces.find(before.id);
        if (now)
            ++stayed;
        if (now && now->layer == before.layer && now->place.sameAs(before.place) && !kept.redrawn.contains(before.id))
            continue;
        changed.push_back(before.extent);
        if (now)
            changed.push_back(now->extent);
    }
    if (stayed == traces.size())
        return changed;
    // Layers the picture does not show at all.
    std::unordered_set<std::int64_t> shown;
    shown.reserve(kept.traces.size());
    for (const LayerTrace& before : kept.traces)
        shown.insert(before.id);
    for (const LayerTrace& now : traces.all())
        if (!shown.contains(now.id))
            changed.push_back(now.extent);
    return changed;
}

} // namespace zuvo
