/*
 * Tracks which pictures are shown and fades in those that arrive late. Update requests collapse
 * into one queued call per turn of the event loop. Starting a fade also starts the timer, which
 * runs until stepping or ending the fades leaves none.
 */
#include "ui/Canvas/Render/CanvasPictureArrivals.h"

#include "ui/Canvas/Layers/ItemLayer.h"

#include <algorithm>
#include <utility>

namespace zuvo {

CanvasPictureArrivals::CanvasPictureArrivals(std::function<void()> update, std::function<void()> stepFade,
                                             QObject& context)
    : update_(std::move(update)), context_(context)
{
    timer_.setInterval(fadeFrameMilliseconds);
    timer_.callOnTimeout(&context, std::move(stepFade));
    clock_.start();
}

void CanvasPictureArrivals::forget(const std::vector<std::int64_t>& ids)
{
    // The binary search needs `ids` ascending; unsorted ids could leave pictures in the list.
    std::erase_if(shown_,
                  [&](const ShownPicture& picture) { return std::binary_search(ids.begin(), ids.end(), picture.id); });
}

void CanvasPictureArrivals::queueUpdate()
{
    if (updateQueued_)
        return;
    updateQueued_ = true;
    // Decodes that come back in one turn of the event loop are shown together.
    QTimer::singleShot(0, &context_, [this] {
        // Cleared before the update, so that a request made during it queues another instead of
        // being lost.
        updateQueued_ = false;
        update_();
    });
}

void CanvasPictureArrivals::startFade(std::int64_t id, const std::shared_ptr<ItemLayer>& layer)
{
    layer->opacity = ItemLayer::imageArrivedOpacity(0);
    fades_.push_back({id, layer, clock_.elapsed()});
    if (!timer_.isActive())
        timer_.start();
}

void CanvasPictureArrivals::stepFades(const std::unordered_map<std::int64_t, std::shared_ptr<ItemLayer>>& layers,
                                      const FadeStepped& stepped)
{
    const qint64 now = clock_.elapsed();
    std::erase_if(fades_, [&](const Fade& fade) {
        const std::shared_ptr<ItemLayer> layer = fade.layer.lock();
        // The layer is gone, so the fade ends without a call to `stepped`.
        if (!layer)
            return true;
        const auto shown = layers.find(fade.id);
        if (shown == layers.end() || shown->second != layer) {
            layer->opacity = 1; // left the view: back whole, should it return
            stepped(fade.id, nullptr);
            return true;
        }
        // Milliseconds to seconds: a fade begun at 1000 and stepped at 1080 is at 0.08.
        layer->opacity = ItemLayer::imageArrivedOpacity(double(now - fade.startedAt) / 1000);
        stepped(fade.id, layer.get()); // its place in the cache is drawn again
        // Removed only after `stepped` has heard of it, so that the last step, at full opacity, is
        // reported too.
        return layer->opacity >= 1;
    });
    if (fades_.empty())
        timer_.stop();
}

void CanvasPictureArrivals::endFades()
{
    for (const Fade& fade : fades_)
        if (const std::shared_ptr<ItemLayer> layer = fade.layer.lock())
            layer->opacity = 1;
    fades_.clear();
    timer_.stop();
}

} // namespace zuvo
