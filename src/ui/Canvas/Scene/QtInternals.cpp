/*
 * Decides whether Qt's private functions may be used, from a version comparison made once and a
 * count of living Unusable objects that can veto it at any time.
 */
#include "ui/Canvas/Scene/QtInternals.h"

#include "ui/Canvas/Log/CanvasLog.h"

#include <QtGlobal>

#include <atomic>
#include <cstring>

namespace zuvo {

namespace {

// A count rather than a flag, so overlapping Unusable objects keep the veto until the last one is
// gone.
std::atomic<int> unusables{0};

bool runningTheBuiltQt()
{
    // Initialised once even with several threads calling, so the warning is logged at most once.
    static const bool same = [] {
        const bool result = QtInternals::sameVersion(qVersion(), QT_VERSION_STR);
        if (!result)
            qCWarning(lcCanvas, "Qt %s runs where %s was built against: the board is painted on one thread", qVersion(),
                      QT_VERSION_STR);
        return result;
    }();
    return same;
}

} // namespace

bool QtInternals::usable() { return unusables.load(std::memory_order_relaxed) == 0 && runningTheBuiltQt(); }

bool QtInternals::sameVersion(const char* running, const char* built)
{
    return running && built && std::strcmp(running, built) == 0;
}

QtInternals::Unusable::Unusable() { unusables.fetch_add(1); }

QtInternals::Unusable::~Unusable() { unusables.fetch_sub(1); }

} // namespace zuvo
