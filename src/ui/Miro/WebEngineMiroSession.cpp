#include "ui/Miro/WebEngineMiroSession.h"

#include "ui/Miro/MiroWebProfile.h"

#include <QDateTime>

namespace zuvo {

WebEngineMiroSession::WebEngineMiroSession(ProfileSource profile, MiroService service)
    : profile_(profile ? std::move(profile) : ProfileSource(&miroWebProfile)), service_(std::move(service))
{
}

WebEngineMiroSession::WebEngineMiroSession(QWebEngineProfile* profile, MiroService service)
    : WebEngineMiroSession(ProfileSource([profile] { return profile; }), std::move(service))
{
    miroCookieMirror(profile); // follows the store from here on
}

std::vector<MiroCookie> WebEngineMiroSession::cookies() const { return miroCookieMirror(profile_()).cookies(); }

QCoro::Task<std::optional<QString>> WebEngineMiroSession::cookieHeader()
{
    // The mirror is complete from the moment the profile exists: its stored
    // cookies are read as it is made, its changes arrive as signals.
    co_return miroCookieHeader(cookies(), service_.host, QDateTime::currentDateTimeUtc());
}

} // namespace zuvo
