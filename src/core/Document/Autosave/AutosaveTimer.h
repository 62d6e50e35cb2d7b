#pragma once
// Schedules a document's autosave: at most one pending callback, which every
// restart replaces. The document owns its timer, so a callback never outlives it.
#include <chrono>
#include <functional>

namespace zuvo {

class AutosaveTimer {
public:
    virtual ~AutosaveTimer() = default;
    // Cancels a pending callback and schedules `callback` to run once after `delay`.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> callback) = 0;
    // Cancels a pending callback; nothing happens when none is pending.
    virtual void cancel() = 0;
    virtual bool isPending() const = 0;
    // The timer's clock, which only ever moves forwards.
    virtual std::chrono::milliseconds now() const = 0;
};

} // namespace zuvo
