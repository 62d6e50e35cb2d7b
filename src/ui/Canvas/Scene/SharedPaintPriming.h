#pragma once
// Layers that several threads paint at once (the bands of a board cache
// repaint) must only be read while they are painted, yet painting builds a
// few things on first use, without a lock, in objects the layers share:
// - a path's bounds, its control points' bounds, and its vector form (what
//   the raster engine fills and strokes) with that form's bounds: copies of a
//   path share them, and item outlines may be shared between items;
// - a text layer's lines for its size;
// - a kanban's bitmap.
// Priming builds all of them before the painting starts. What a layer's
// painting reads of them, the layer names itself
// (CanvasLayer::primeSharedParts, a duty of every type of layer that paints
// more than what all layers paint), and the priming builds it. Several
// threads may prime distinct layers at once: a path shared between layers
// is primed by one of them at a time, and layers prepare their own parts one
// at a time (their preparing may read layouts that other layers share). What
// painting makes for itself (pens, brushes, clip paths, a shadow's moved
// copy of its path) belongs to its painter; a text layout is handed from
// one drawing thread to the next where its lines are drawn (drawTextLine);
// images, colours and the layers' other properties are only read.
//
// A path's vector form takes one of Qt's private functions: priming is for
// painting on several threads, which only happens where those may be used
// (QtInternals).
#include <functional>

class QPainterPath;

namespace zuvo {

class CanvasLayer;

class SharedPaintPriming {
public:
    SharedPaintPriming() = default;
    virtual ~SharedPaintPriming() = default;
    SharedPaintPriming(const SharedPaintPriming&) = delete;
    SharedPaintPriming& operator=(const SharedPaintPriming&) = delete;

    // Primes `layer` and its children, as far as painting them reaches (not
    // below a hidden layer).
    void prime(const CanvasLayer& layer);

    // What layers name while they are primed:
    // a path their painting fills, strokes or clips to;
    virtual void path(const QPainterPath& path);
    // their own preparing for painting (laying text out, drawing a bitmap).
    void prepare(const std::function<void()>& preparing);

    // Whether the paths share their data, where what painting builds on
    // first use lives (copies of one path do).
    static bool shareData(const QPainterPath& a, const QPainterPath& b);
};

// Primes `layer` and its children for painting on several threads at once.
void primeForSharedPainting(const CanvasLayer& layer);

} // namespace zuvo
