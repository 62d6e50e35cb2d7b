/*
 * Lets one connection, made in the constructor, serve every start: the timeout runs whatever
 * callback is stored at that moment.
 */
#include "core/Document/Autosave/QtAutosaveTimer.h"

namespace zuvo {

QtAutosaveTimer::QtAutosaveTimer()
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // Taken out first: the callback may restart the timer.
        auto callback = std::move(callback_);
        callback_ = nullptr;
        if (callback)
            callback();
    });
}

void QtAutosaveTimer::start(std::chrono::milliseconds delay, std::function<void()> callback)
{
    // Replacing the callback and restarting a running QTimer together drop the earlier request.
    callback_ = std::move(callback);
    timer_.start(delay);
}

std::chrono::milliseconds QtAutosaveTimer::now() const
{
    // The steady clock is unaffected by changes to the system time, so differences between two
    // readings stay valid.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void QtAutosaveTimer::cancel()
{
    timer_.stop();
    callback_ = nullptr;
}

} // namespace zuvo
