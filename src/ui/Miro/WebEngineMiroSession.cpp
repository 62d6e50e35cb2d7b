#include "ui/Miro/WebEngineMiroSession.h"

#include "core/Miro/Assets/MiroWait.h"
#include "ui/Miro/MiroWebProfile.h"

#include <QNetworkCookie>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

namespace zuvo {

namespace {

MiroCookie miroCookie(const QNetworkCookie& cookie)
{
    MiroCookie made;
    made.name = QString::fromUtf8(cookie.name());
    made.value = QString::fromUtf8(cookie.value());
    made.domain = cookie.domain();
    if (!cookie.isSessionCookie())
        made.expires = cookie.expirationDate();
    return made;
}

} // namespace

WebEngineMiroSession::WebEngineMiroSession(QWebEngineProfile* profile, MiroService service, QObject* parent)
    : QObject(parent), service_(std::move(service))
{
    if (!profile)
        profile = miroWebProfile();
    store_ = profile->cookieStore();
    connect(store_, &QWebEngineCookieStore::cookieAdded, this, &WebEngineMiroSession::added);
    connect(store_, &QWebEngineCookieStore::cookieRemoved, this, &WebEngineMiroSession::removed);
    age_.start();
    sinceChange_.start();
    store_->loadAllCookies();
}

void WebEngineMiroSession::added(const QNetworkCookie& cookie)
{
    sinceChange_.restart();
    removed(cookie); // a changed cookie replaces the old one, at the end
    sinceChange_.restart();
    cookies_.push_back(miroCookie(cookie));
    paths_.push_back(cookie.path());
}

void WebEngineMiroSession::removed(const QNetworkCookie& cookie)
{
    sinceChange_.restart();
    const MiroCookie gone = miroCookie(cookie);
    for (std::size_t i = 0; i < cookies_.size(); ++i) {
        if (cookies_[i].name == gone.name && cookies_[i].domain == gone.domain && paths_[i] == cookie.path()) {
            cookies_.erase(cookies_.begin() + std::ptrdiff_t(i));
            paths_.erase(paths_.begin() + std::ptrdiff_t(i));
            return;
        }
    }
}

QCoro::Task<std::optional<QString>> WebEngineMiroSession::cookieHeader()
{
    QPointer<WebEngineMiroSession> self(this);
    while (self && age_.elapsed() < settleLimit.count() && sinceChange_.elapsed() < settleQuiet.count()) {
        QCoro::Task<void> waiting = waitCancellably(settleQuiet, nullptr);
        co_await std::move(waiting);
    }
    if (!self)
        co_return std::nullopt;
    co_return miroCookieHeader(cookies_, service_.host, QDateTime::currentDateTimeUtc());
}

} // namespace zuvo
