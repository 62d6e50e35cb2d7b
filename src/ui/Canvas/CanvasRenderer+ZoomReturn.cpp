// The picture a zoom gesture comes back to. A lone wheel notch settles at
// once, and its pass repaints the whole board cache at the new zoom; when
// more notches follow in a series and end back at the zoom before the first,
// the picture from before it is still right but for the layers that changed
// since. It is kept, one view-sized image, from that settle until the series
// ends (or no series follows), and the pass that ends the series takes it
// back: moved by whole pixels like a pan, drawn again only where a layer
// entered, left, moved or changed its drawing since.
#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace zuvo {

void CanvasRenderer::keepReturnPicture()
{
    dropReturnPicture();
    // Only a cache that shows the last pass's layers (up to its dirty areas)
    // at their zoom; the traces tell what each of them covers.
    if (!lastPassKey_ || cache_.whole || cache_.zoom != lastPassKey_->zoom || !(cache_.devicePixelRatio > 0)
        || cache_.size.isEmpty())
        return;
    ReturnPicture kept;
    kept.pixels = std::as_const(cache_).view().copy();
    kept.drawn = Viewport{cache_.origin, cache_.zoom};
    kept.devicePixelRatio = cache_.devicePixelRatio;
    kept.key = *lastPassKey_;
    kept.dirty = cache_.dirty;
    kept.dirty.insert(kept.dirty.end(), cache_.deferred.begin(), cache_.deferred.end());
    kept.traces = traces_.all();
    returnPicture_ = std::move(kept);
    returnPictureExpiry_.start();
}

bool CanvasRenderer::returnPictureFits() const
{
    if (!returnPicture_ || !d_.document)
        return false;
    const ReturnPicture& kept = *returnPicture_;
    const Viewport settled = ZoomPreview::settledViewport(d_.viewport, kept.drawn, kept.devicePixelRatio);
    PassKey key = passKey();
    key.zoom = settled.zoom;
    return settled.zoom == kept.drawn.zoom && key == kept.key && kept.devicePixelRatio == d_.view.devicePixelRatioF();
}

void CanvasRenderer::takeBackReturnPicture()
{
    if (!returnPicture_)
        return;
    const ReturnPicture& kept = *returnPicture_;
    const double ratio = d_.view.devicePixelRatioF();
    const QSize pixels(int(std::ceil(d_.view.width() * ratio)), int(std::ceil(d_.view.height() * ratio)));
    // The same document, revision, zoom, size and edit as the pass it shows
    // (a pass during a drag keeps no key), on the same screen.
    if (lastPassKey_ && *lastPassKey_ == kept.key && kept.devicePixelRatio == ratio && kept.pixels.size() == pixels
        && cache_.size == pixels) {
        const std::vector<QRectF> changed = changedSinceReturnPicture();
        std::memcpy(cache_.pixels.data() + cache_.start, kept.pixels.constBits(), std::size_t(kept.pixels.sizeInBytes()));
        cache_.devicePixelRatio = ratio;
        cache_.zoom = kept.drawn.zoom;
        cache_.origin = kept.drawn.origin;
        cache_.whole = false;
        cache_.dirty.clear();
        cache_.deferred.clear(); // what waited was the other picture's
        for (const QRectF& rect : changed)
            markDirty(rect);
    }
    dropReturnPicture();
}

void CanvasRenderer::dropReturnPicture()
{
    returnPicture_.reset();
    returnPictureExpiry_.stop();
}

std::vector<QRectF> CanvasRenderer::changedSinceReturnPicture() const
{
    // A layer that stands where it stood with the drawing it had is in the
    // picture as it is; any other covered what it covers now, or covered
    // before, in the picture. Layers that left in between and came back
    // unchanged (a zoom in and back out parks them) are neither.
    const ReturnPicture& kept = *returnPicture_;
    std::vector<QRectF> changed = kept.dirty;
    std::size_t stayed = 0;
    for (const LayerTrace& before : kept.traces) {
        const LayerTrace* now = traces_.find(before.id);
        if (now)
            ++stayed;
        if (now && now->layer == before.layer && now->place.sameAs(before.place) && !kept.redrawn.contains(before.id))
            continue;
        changed.push_back(before.extent);
        if (now)
            changed.push_back(now->extent);
    }
    if (stayed == traces_.size())
        return changed;
    // Layers the picture does not show at all.
    std::unordered_set<std::int64_t> shown;
    shown.reserve(kept.traces.size());
    for (const LayerTrace& before : kept.traces)
        shown.insert(before.id);
    for (const LayerTrace& now : traces_.all())
        if (!shown.contains(now.id))
            changed.push_back(now.extent);
    return changed;
}

} // namespace zuvo
