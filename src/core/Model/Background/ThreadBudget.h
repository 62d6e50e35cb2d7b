#pragma once
// How many threads each of the process's thread sets gets on a machine of a
// given number of cores: the one place that sizes them.
//
// The canvas's frame threads take turns: a render pass spreads its work over
// the main thread and the workers, a repaint of the board cache over the
// painting threads while the main thread waits, so no more than the cores
// (two on a single core) draw at once; only a repaint painted ahead while a
// zoom pauses runs beside the main thread, on half the painting threads, and
// the next zoom step cancels it. The picture decoders run beside them,
// lowered below their priority: half the cores while a view moves, every
// core while the views are still. So the canvas keeps at most one and a half
// times the cores busy while a view moves, and twice while still. The other
// sets wait mostly on the disk or the network, or hold what they read in
// memory: a few threads each, whatever the machine.
class QThreadPool;

namespace zuvo {

enum class ThreadSet {
    PictureDecodes,       // the canvas's picture decoders while the views are still
    MovingPictureDecodes, // ... while a view moves
    CanvasWorkers,        // a render pass's shared work, besides the main thread
    FitAhead,             // the notes' text fitted ahead, on the workers
    CanvasPainting,       // the board cache's painting threads, one band each
    SharedPool,           // Qt's shared pool (a folder's import, the raster engine's fills)
    CaptureImports,       // the captures of one import, read and written at once
    BundleFolderReads,    // the listing of the bundle folders at start
    ImageFileChecks,      // the downloaded pictures checked whole
    MissingBundleChecks,  // the library's look for bundles gone from the disk
    TemporarySweeps,      // the search for temporaries left by interrupted writes
};

class ThreadBudget {
public:
    // A machine of `cores` cores (at least one).
    explicit ThreadBudget(int cores);
    // This machine's: the cores the process may run on, as Qt counts them.
    static const ThreadBudget& machine();

    int cores() const { return cores_; }
    // How many threads `set` gets: at least one.
    int threads(ThreadSet set) const;

    // The fitting ahead runs one piece at a time, in the order posted (the
    // workers' lanes rest on it): making font engines takes a lock of the
    // whole process, and threads doing so at once mostly wait for each other.
    static constexpr int fitAheadThreads = 1;

    // Sizes `pool` for `set`.
    void size(QThreadPool& pool, ThreadSet set) const;
    // Sizes Qt's shared pool for its own users and `lodgers` threads that
    // live on it as long-running tasks (the painting threads), so that the
    // lodgers take none of its users' threads.
    void sizeSharedPool(int lodgers) const;

private:
    int cores_ = 1;
};

} // namespace zuvo
