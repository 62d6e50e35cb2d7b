#pragma once
// Keeps the machine from idle sleep while a backup runs: the login manager's
// "sleep:idle" inhibit lock on the system bus, else the desktop's screen saver
// inhibit on the session bus; nothing where neither answers.
#include "core/Backup/ProcessActivity.h"

#include <QDBusUnixFileDescriptor>

#include <optional>

namespace zuvo {

class SleepInhibitor final : public ProcessActivity {
public:
    ~SleepInhibitor() override { end(); }
    void begin(const QString& reason) override;
    void end() override;

    bool isHeld() const { return lock_.isValid() || cookie_.has_value(); }

private:
    QDBusUnixFileDescriptor lock_; // released when closed
    std::optional<uint> cookie_;
};

} // namespace zuvo
