#pragma once
// Runs a document's writes in the order they were asked for. A write works on
// a snapshot of the board taken on the main thread, so it may run elsewhere;
// what it ends with (success, or the failure's text) is handed back to the
// main thread, in order.
#include "core/Model/Result.h"

#include <functional>

namespace zuvo {

class SaveQueue {
public:
    // Writes; a failure carries its user-facing text.
    using Write = std::function<Result<>()>;
    using Done = std::function<void(const Result<>& outcome)>;

    virtual ~SaveQueue() = default;
    // Queues a write; `done` runs on the main thread once it has run (and
    // after the `done` of every write queued before it).
    virtual void post(Write write, Done done) = 0;
    // Returns once every queued write has run, their `done` called.
    virtual void waitForAll() = 0;
};

// Runs each write at once on the calling thread: a document whose saves are
// synchronous (tests, tools).
class ImmediateSaveQueue final : public SaveQueue {
public:
    void post(Write write, Done done) override { done(write()); }
    void waitForAll() override {}
};

} // namespace zuvo
