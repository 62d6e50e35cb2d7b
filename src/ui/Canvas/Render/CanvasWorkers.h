#pragma once
// The threads that share the costly, independent parts of a render pass (the
// fitting of sticky-note text, the outlines of item bodies): a pool of the
// canvas's own, a few threads wide, never Qt's shared pool, which the raster
// paint engine uses for its fills while the caller waits for it. One caller
// at a time (the main thread). The caller
// takes part and returns when every piece is done, so a pass stays one step
// of the main thread; the pieces must touch nothing another piece writes.
//
// Between passes the threads are idle; a Lane gives them work done ahead of
// need (the text fits of notes not yet in view), a small piece at a time on
// one thread at a time, taken only while no `forEach` has runs left, so that
// a pass never waits for more than the piece already running.
#include <cstddef>
#include <functional>
#include <memory>

class QObject;

namespace zuvo {

struct CanvasWorkers {
    CanvasWorkers() = delete;

    // The pool's threads (the caller works besides them).
    static int threadCount();
    // `work(i)` for every i in [0, count), spread over the pool and the
    // calling thread in runs of neighbouring indexes; returns once all are
    // done. Few pieces run on the calling thread alone, and all of them
    // where Qt's internals may not be used (QtInternals): the text they lay
    // out is then drawn with the engines of the thread that laid it out.
    static void forEach(std::size_t count, const std::function<void(std::size_t)>& work);

    class Lane;
};

// Pieces of background work for one owner, run on the pool's threads (never
// on the caller's), one at a time, in the order posted. A piece returns what is to run on the
// context object's thread with its result; that is queued to the context
// object, and only while the lane is open: once the lane is dropped or
// destroyed, no piece hands anything back, and those not begun never run.
// Destroying the lane waits for its piece under way, if any, to end.
// Made, used and destroyed on the context object's thread.
class CanvasWorkers::Lane {
public:
    // A piece, run on a pool thread; what it returns (if anything) runs on
    // the context object's thread.
    using Piece = std::function<std::function<void()>()>;

    explicit Lane(QObject& context);
    ~Lane(); // drops every piece, and waits for the one running
    Lane(const Lane&) = delete;
    Lane& operator=(const Lane&) = delete;

    void post(Piece piece);
    // Forgets the pieces not begun, and what those running would hand back;
    // returns immediately (a running piece finishes on its thread, unheard).
    void drop();
    // Pieces posted and not yet begun.
    std::size_t waiting() const;

    struct State; // shared with the pool's queue

private:
    std::shared_ptr<State> state_;
};

} // namespace zuvo
