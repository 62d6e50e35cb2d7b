/*
 * Keeps the clock as a plain counter, so a deadline is now_ plus the delay and only advance can
 * reach it.
 */
#include "core/Document/Autosave/ManualAutosaveTimer.h"

namespace zuvo {

void ManualAutosaveTimer::start(std::chrono::milliseconds delay, std::function<void()> callback)
{
    deadline_ = now_ + delay;
    callback_ = std::move(callback);
}

void ManualAutosaveTimer::cancel()
{
    deadline_.reset();
    callback_ = nullptr;
}

void ManualAutosaveTimer::advance(std::chrono::milliseconds by)
{
    now_ += by;
    if (!deadline_ || *deadline_ > now_)
        return;
    // Cleared before the call, so a restart made inside the callback stays pending.
    deadline_.reset();
    auto callback = std::move(callback_);
    callback_ = nullptr;
    if (callback)
        callback();
}

} // namespace zuvo
