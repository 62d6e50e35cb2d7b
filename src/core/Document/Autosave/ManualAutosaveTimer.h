#pragma once
// An autosave timer driven by hand, for tests: time passes only through
// `advance`, and a due callback runs inside that call.
#include "core/Document/Autosave/AutosaveTimer.h"

#include <chrono>
#include <optional>

namespace zuvo {

class ManualAutosaveTimer final : public AutosaveTimer {
public:
    void start(std::chrono::milliseconds delay, std::function<void()> callback) override;
    void cancel() override;
    bool isPending() const override { return deadline_.has_value(); }

    // Moves the clock on and runs the pending callback when its time has come.
    void advance(std::chrono::milliseconds by);
    std::chrono::milliseconds now() const override { return now_; }
    std::optional<std::chrono::milliseconds> deadline() const { return deadline_; }

private:
    std::chrono::milliseconds now_{0};
    std::optional<std::chrono::milliseconds> deadline_;
    std::function<void()> callback_;
};

} // namespace zuvo
