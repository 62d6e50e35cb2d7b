#pragma once
// A wheel or pinch zoom as the renderer settles it: the preview of the steps
// in progress (ZoomPreview), and the board cache's picture from before a lone
// step settled, kept while the steps after it come in a series. A series that
// ends back at its zoom takes it back into the cache, moved, and draws again
// only where a layer changed since (CanvasZoomSettle.cpp).
#include "core/Document/Layout/Viewport.h"
#include "ui/Canvas/Layers/LayerTraces.h"
#include "ui/Canvas/Render/CanvasPassKey.h"
#include "ui/Canvas/Render/ZoomPreview.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

class QObject;

namespace zuvo {

struct CanvasBoardCache;

class CanvasZoomSettle {
public:
    // The cache's picture from before a lone zoom step settled.
    struct ReturnPicture {
        QImage pixels; // the cache's view
        Viewport drawn;
        double devicePixelRatio = 0;
        CanvasPassKey key;              // of the pass it shows
        std::vector<QRectF> dirty;      // what it had still to draw
        std::vector<LayerTrace> traces; // where its layers stood
        // Layers whose drawing changed since for more than the zoom: what
        // a zoom changes (a level of detail, a label's legibility) it
        // changes back at the same zoom.
        std::unordered_set<std::int64_t> redrawn;
    };

    // `settle` runs the pass that ends a zoom gesture; the timers run on
    // `context`'s thread.
    CanvasZoomSettle(std::function<void()> settle, QObject& context);

    ZoomPreview& preview() { return preview_; }
    const ZoomPreview& preview() const { return preview_; }
    // The picture kept, if any.
    const ReturnPicture* picture() const { return picture_ ? &*picture_ : nullptr; }

    void noteRedrawn(std::int64_t id)
    {
        if (picture_)
            picture_->redrawn.insert(id);
    }
    // Keeps the cache's picture where it shows the last pass (`lastPassKey`)
    // at its zoom; the traces tell what each of its layers covers.
    void keep(const CanvasBoardCache& cache, const std::optional<CanvasPassKey>& lastPassKey,
              const LayerTraces& traces);
    // Whether a pass at `viewport` with `key` (its zoom aside) on a screen of
    // `devicePixelRatio` would take the kept picture back.
    bool fits(const Viewport& viewport, CanvasPassKey key, double devicePixelRatio) const;
    // A step of the series: the kept picture stays while it goes on.
    void stepped();
    // After the pass that settles a series: the kept picture into the cache
    // (of `pixels` at `devicePixelRatio`) where that pass (`lastPassKey`)
    // stands where it was drawn; let go either way. Gives what is to be
    // drawn again, in the board layer's points.
    std::vector<QRectF> takeBack(CanvasBoardCache& cache, const std::optional<CanvasPassKey>& lastPassKey,
                                 double devicePixelRatio, QSize pixels, const LayerTraces& traces);
    void drop();

private:
    // What differs between the kept picture and the layers as they stand,
    // in the board layer's points.
    std::vector<QRectF> changedSince(const LayerTraces& traces) const;

    ZoomPreview preview_;
    std::optional<ReturnPicture> picture_;
    QTimer expiry_; // lets the picture go once no step could continue its series
};

} // namespace zuvo
