#pragma once
// The signed-in Miro session as a Cookie header, read from the cookies of the
// application's web profile. The engine's cookie store has no "get all" call,
// so the session keeps a mirror of it: everything loadAllCookies() delivers,
// then every cookieAdded / cookieRemoved, in store order. Main thread.
#include "core/Miro/Transport/MiroCookie.h"
#include "core/Miro/Transport/MiroService.h"
#include "core/Miro/Transport/MiroSessionProviding.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <vector>

class QNetworkCookie;
class QWebEngineCookieStore;
class QWebEngineProfile;

namespace zuvo {

class WebEngineMiroSession : public QObject, public MiroSessionProviding {
    Q_OBJECT

public:
    // The store's first delivery has no end signal: a header asked for soon
    // after start waits until the mirror has been quiet this long ...
    static constexpr std::chrono::milliseconds settleQuiet{100};
    // ... or the mirror is this old.
    static constexpr std::chrono::milliseconds settleLimit{1500};

    explicit WebEngineMiroSession(QWebEngineProfile* profile = nullptr,
                               MiroService service = MiroService::fromSettings(), QObject* parent = nullptr);

    QCoro::Task<std::optional<QString>> cookieHeader() override;

    // The mirrored cookies, in store order (for tests; values stay in memory).
    const std::vector<MiroCookie>& cookies() const { return cookies_; }

private:
    void added(const QNetworkCookie& cookie);
    void removed(const QNetworkCookie& cookie);

    QPointer<QWebEngineCookieStore> store_;
    MiroService service_;
    std::vector<MiroCookie> cookies_;
    std::vector<QString> paths_; // beside cookies_: a cookie is name, domain and path
    QElapsedTimer age_;
    QElapsedTimer sinceChange_;
};

} // namespace zuvo
