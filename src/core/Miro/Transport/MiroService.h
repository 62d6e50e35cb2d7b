#pragma once
// Where the Miro web service lives: its host (lower case) and https port. The
// real service is the default; the settings "miroServiceHost" and
// "miroServicePort" (or ZUVO_MIRO_HOST / ZUVO_MIRO_PORT in the environment)
// point the application at another one, as the tests do with their fake.
#include <QString>
#include <QUrl>

namespace zuvo {

struct MiroService {
    QString host = QStringLiteral("miro.com");
    int port = 443;

    // The environment first, then the stored settings (AppSettings), then the
    // real service.
    static MiroService fromSettings();

    // True when the URL is https to exactly this host and port: the only place
    // the session's Cookie header may go.
    bool isServiceURL(const QUrl& url) const;
    // "https://host[:port]" with the given absolute path (decoded) and no query.
    QUrl url(const QString& path) const;

    bool operator==(const MiroService&) const = default;
};

} // namespace zuvo
