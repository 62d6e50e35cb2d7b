#pragma once
// The autosave timer of a running application: a precise single-shot QTimer on
// the thread that owns the document (the main thread).
#include "core/Document/Autosave/AutosaveTimer.h"

#include <QTimer>

namespace zuvo {

class QtAutosaveTimer final : public AutosaveTimer {
public:
    QtAutosaveTimer();
    void start(std::chrono::milliseconds delay, std::function<void()> callback) override;
    void cancel() override;
    bool isPending() const override { return timer_.isActive(); }
    std::chrono::milliseconds now() const override;

private:
    QTimer timer_;
    std::function<void()> callback_;
};

} // namespace zuvo
