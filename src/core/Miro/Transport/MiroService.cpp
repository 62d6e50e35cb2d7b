#include "core/Miro/Transport/MiroService.h"

#include <QSettings>

namespace zuvo {

namespace {

const char* const hostKey = "miroServiceHost";
const char* const portKey = "miroServicePort";

} // namespace

MiroService MiroService::fromSettings()
{
    MiroService service;
    const QSettings settings;
    const QString host = qEnvironmentVariableIsSet("ZUVO_MIRO_HOST")
                             ? qEnvironmentVariable("ZUVO_MIRO_HOST")
                             : settings.value(QLatin1String(hostKey)).toString();
    if (!host.trimmed().isEmpty())
        service.host = host.trimmed().toLower();
    bool ok = false;
    const int port = qEnvironmentVariableIsSet("ZUVO_MIRO_PORT") ? qEnvironmentVariable("ZUVO_MIRO_PORT").toInt(&ok)
                                                                 : settings.value(QLatin1String(portKey)).toInt(&ok);
    if (ok && port > 0 && port < 65536)
        service.port = port;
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
