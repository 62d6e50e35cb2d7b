/*
 * Reads both values from the settings at each call and keeps the struct's built-in default where
 * one is empty; only the host is lowercased.
 */
#include "core/Miro/Listing/MiroListingHosts.h"

#include "core/Model/Settings/AppSettings.h"

namespace zuvo {

MiroListingHosts MiroListingHosts::fromSettings()
{
    MiroListingHosts hosts;
    const AppSettings settings;
    if (const QString pattern = settings.miroRegionalHostPattern(); !pattern.isEmpty())
        hosts.pattern = pattern;
    if (const QString host = settings.miroRegionalHost(); !host.isEmpty())
        hosts.defaultHost = host.toLower();
    return hosts;
}

} // namespace zuvo
