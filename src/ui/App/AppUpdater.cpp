#include "ui/App/AppUpdater.h"

namespace zuvo {

void AppUpdater::mirror(bool canCheck)
{
    if (canCheckForUpdates_ == canCheck)
        return;
    canCheckForUpdates_ = canCheck;
    emit canCheckForUpdatesChanged();
}

void AppUpdater::checkForUpdates()
{
    // No update framework on this platform: there is never a check to start.
}

} // namespace zuvo
