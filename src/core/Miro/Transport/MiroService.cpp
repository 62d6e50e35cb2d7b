#include "core/Miro/Transport/MiroService.h"

#include "core/Model/Settings/AppSettings.h"

namespace zuvo {

MiroService MiroService::fromSettings()
{
    MiroService service;
    const AppSettings settings;
    if (const QString host = settings.miroServiceHost(); !host.isEmpty())
        service.host = host.toLower();
    if (const std::optional<int> port = settings.miroServicePort(); port && *port > 0 && *port < 65536)
        service.port = *port;
    return service;
}

bool MiroService::isServiceURL(const QUrl& url) const
{
    // QUrl keeps the scheme as written and lower-cases the host.
    return url.isValid() && url.scheme() == QLatin1String("https") && url.host().toLower() == host
           && url.port(443) == port;
}

QUrl MiroService::url(const QString& path) const
{
    QUrl result;
    result.setScheme(QStringLiteral("https"));
    result.setHost(host);
    if (port != 443)
        result.setPort(port);
    result.setPath(path); // decoded: the path is encoded as needed
    return result;
}

} // namespace zuvo
