#pragma once
// Tells a transfer that still moves, but too slowly to ever end, from one that
// is merely slow: it is too slow once fewer than `minimumBytes` arrived over
// the last `window`. The caller counts the bytes and ticks it every
// window / `ticksPerWindow`; the pace itself reads no clock.
#include <QtGlobal>

#include <chrono>
#include <deque>

namespace zuvo {

class TransferPace {
public:
    static constexpr int ticksPerWindow = 12;

    struct Limits {
        std::chrono::milliseconds window{60000};
        qint64 minimumBytes = 256; // about four bytes a second over a minute

        std::chrono::milliseconds tick() const { return window / ticksPerWindow; }
    };

    // Counting starts now, from nothing received.
    TransferPace() : totals_{0} {}

    // Notes the bytes received so far; true once the last whole window moved
    // fewer than the minimum.
    bool tooSlowAfterTick(qint64 receivedSoFar, qint64 minimumBytes);

private:
    std::deque<qint64> totals_; // at the start and the ticks since, oldest first
};

} // namespace zuvo
