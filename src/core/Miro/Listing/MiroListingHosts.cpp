#include "core/Miro/Listing/MiroListingHosts.h"

#include <QSettings>

namespace zuvo {

namespace {

QString setting(const char* environment, const char* key)
{
    if (qEnvironmentVariableIsSet(environment))
        return qEnvironmentVariable(environment).trimmed();
    return QSettings().value(QLatin1String(key)).toString().trimmed();
}

} // namespace

MiroListingHosts MiroListingHosts::fromSettings()
{
    MiroListingHosts hosts;
    if (const QString pattern = setting("ZUVO_MIRO_REGIONAL_PATTERN", "miroRegionalHostPattern"); !pattern.isEmpty())
        hosts.pattern = pattern;
    if (const QString host = setting("ZUVO_MIRO_REGIONAL_HOST", "miroRegionalHost"); !host.isEmpty())
        hosts.defaultHost = host.toLower();
    return hosts;
}

} // namespace zuvo
