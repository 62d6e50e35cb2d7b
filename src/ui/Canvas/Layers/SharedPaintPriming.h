#pragma once
// Layers that several threads paint at once (the bands of a board cache
// repaint) must only be read while they are painted, yet painting builds a
// few things on first use, without a lock, in objects the layers share:
// - a path's bounds, its control points' bounds, and its vector form (what
//   the raster engine fills and strokes) with that form's bounds: copies of a
//   path share them, and item outlines may be shared between items;
// - a text layer's lines for its size;
// - a kanban's bitmap.
// Priming builds all of them before the painting starts. Several threads may
// prime distinct layers at once: a path shared between layers is primed by
// one of them at a time, and text and kanban layers one at a time (their
// preparing may read layouts that other layers share). What painting makes
// for itself (pens, brushes, clip paths, a shadow's moved copy of its path)
// belongs to its painter; what drawing caches inside a text layout is
// guarded where lines are drawn (drawTextLine); images, colours and the
// layers' other properties are only read.
namespace zuvo {

class CanvasLayer;

// Primes `layer` and its sublayers, as far as painting them reaches (not
// below a hidden layer).
void primeForSharedPainting(const CanvasLayer& layer);

} // namespace zuvo
