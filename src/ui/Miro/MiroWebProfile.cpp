/*
 * Creates web engine profiles and keeps a copy of each one's cookies that can be read without
 * asking the engine. A new profile gets its folder and cookie policy first; then its stored
 * cookies are read and seed a holder object, which applies the store's added and removed signals
 * from then on. Lookups find the holder among the profile's children, so no separate table ties
 * the two together. The application's own profile is made on demand and shared through one static
 * pointer.
 */
#include "ui/Miro/MiroWebProfile.h"

#include "core/Miro/Session/StoredCookies.h"

#include <QCoreApplication>
#include <QNetworkCookie>
#include <QPointer>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

namespace zuvo {

namespace {

QPointer<QWebEngineProfile>& applicationProfile()
{
    // QPointer becomes null when the profile is destroyed with its parent, so
    // isMiroWebProfileMade() then answers false.
    static QPointer<QWebEngineProfile> profile;
    return profile;
}

MiroCookie miroCookie(const QNetworkCookie& cookie)
{
    MiroCookie made;
    made.name = QString::fromUtf8(cookie.name());
    made.value = QString::fromUtf8(cookie.value());
    made.domain = cookie.domain();
    made.path = cookie.path();
    // A session cookie has no expiry date, so expires keeps its default.
    if (!cookie.isSessionCookie())
        made.expires = cookie.expirationDate();
    return made;
}

// Lives as the profile's child, so the mirror goes with its profile.
class CookieMirrorHolder : public QObject {
public:
    CookieMirrorHolder(QWebEngineProfile* profile, std::vector<MiroCookie> stored)
        : QObject(profile), mirror(std::move(stored))
    {
        QWebEngineCookieStore* store = profile->cookieStore();
        connect(store, &QWebEngineCookieStore::cookieAdded, this,
                [this](const QNetworkCookie& cookie) { mirror.add(miroCookie(cookie)); });
        connect(store, &QWebEngineCookieStore::cookieRemoved, this,
                [this](const QNetworkCookie& cookie) { mirror.remove(miroCookie(cookie)); });
    }

    MiroCookieMirror mirror;
};

// The stored cookies the engine will load for the profile: read before it has
// started, so nothing it changes later is missed or read twice.
std::vector<MiroCookie> storedCookiesOf(const QWebEngineProfile* profile)
{
    if (profile->isOffTheRecord())
        return {};
    const bool keepsSessionCookies = profile->persistentCookiesPolicy() == QWebEngineProfile::ForcePersistentCookies;
    return readStoredCookies(storedCookieFile(profile->persistentStoragePath()), keepsSessionCookies);
}

} // namespace

QWebEngineProfile* makeMiroWebProfile(const QString& name, const QString& storageFolder, QObject* parent)
{
    QWebEngineProfile* profile = name.isEmpty() ? new QWebEngineProfile(parent) : new QWebEngineProfile(name, parent);
    // Folder and policy must be set before storedCookiesOf() runs, which reads both back from the
    // profile.
    if (!storageFolder.isEmpty())
        profile->setPersistentStoragePath(storageFolder);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    new CookieMirrorHolder(profile, storedCookiesOf(profile));
    return profile;
}

QWebEngineProfile* miroWebProfile()
{
    QPointer<QWebEngineProfile>& profile = applicationProfile();
    if (!profile)
        profile = makeMiroWebProfile(QStringLiteral("Zuvo"), QString(), QCoreApplication::instance());
    return profile;
}

bool isMiroWebProfileMade() { return !applicationProfile().isNull(); }

const MiroCookieMirror& miroCookieMirror(QWebEngineProfile* profile)
{
    for (QObject* child : profile->children()) {
        if (auto* holder = dynamic_cast<CookieMirrorHolder*>(child))
            return holder->mirror;
    }
    // Parented to the profile, so the next call finds this holder in the loop above instead of
    // starting another empty mirror.
    return (new CookieMirrorHolder(profile, {}))->mirror;
}

} // namespace zuvo
