#include "ui/Miro/MiroWebProfile.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineProfile>

namespace zuvo {

QWebEngineProfile* miroWebProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QStringLiteral("Zuvo"), QCoreApplication::instance());
        profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    }
    return profile;
}

} // namespace zuvo
