#pragma once
// Keeps the system awake while long work runs (a backup). Held from begin to
// end; doing nothing is a valid implementation where the desktop offers no
// way. Main thread.
#include <QString>

namespace zuvo {

class ProcessActivity {
public:
    virtual ~ProcessActivity() = default;
    virtual void begin(const QString& reason) = 0;
    virtual void end() = 0;
};

} // namespace zuvo
