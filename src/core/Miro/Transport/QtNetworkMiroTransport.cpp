/*
 * Runs a GET as a chain of hops, one network request for each address in a redirect chain. The
 * loop in fetch() builds the request and hands its reply to a TransportHop, which collects the
 * answer and wakes the coroutine when the reply finishes. The hop's outcome is then a redirect to
 * follow, the final response, or a thrown failure. The time bound, the byte count and the redirect
 * count span the whole chain, while cookie permission is decided anew for each hop.
 */
#include "core/Miro/Transport/QtNetworkMiroTransport.h"

#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Miro/Transport/MiroNotifier.h"
#include "core/Miro/Transport/MiroTransportError.h"
#include "core/Miro/Transport/TransportHop.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <qcoro/qcorosignal.h>

namespace zuvo {

namespace {

// Stores nothing and offers nothing: responses' cookies are never kept or sent.
class NoCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
    bool insertCookie(const QNetworkCookie&) override { return false; }
    bool updateCookie(const QNetworkCookie&) override { return false; }
};

bool isHttps(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

} // namespace

QtNetworkMiroTransport::QtNetworkMiroTransport(MiroService service, QList<QSslCertificate> trusted,
                                               std::chrono::milliseconds timeout, TransferPace::Limits pace)
    : service_(std::move(service)), trusted_(std::move(trusted)), timeout_(timeout), pace_(pace)
{
}

QtNetworkMiroTransport::~QtNetworkMiroTransport() = default;

std::shared_ptr<QNetworkAccessManager> QtNetworkMiroTransport::manager()
{
    // Only a weak reference is kept here, so the manager lives as long as some fetch or run handle
    // holds it; after that the next call makes a new one.
    if (auto existing = manager_.lock())
        return existing;
    // Deleted later: the last holder may be a slot of one of its replies.
    std::shared_ptr<QNetworkAccessManager> made(new QNetworkAccessManager,
                                                [](QNetworkAccessManager* m) { m->deleteLater(); });
    made->setCookieJar(new NoCookieJar(made.get()));
    made->setCache(nullptr);
    made->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    manager_ = made;
    return made;
}

std::shared_ptr<void> QtNetworkMiroTransport::beginRun() { return manager(); }

QCoro::Task<MiroResponse> QtNetworkMiroTransport::fetch(MiroRequest request)
{
    // Anything but https (http, file:, data:, qrc:) is refused before sending.
    if (!isHttps(request.url))
        throw MiroTransportError(MiroTransportError::Kind::refusedURL);
    if (request.cancellation)
        request.cancellation->check();

    // Held in the coroutine's frame, so the manager outlives the suspension below even when no run
    // handle exists.
    const std::shared_ptr<QNetworkAccessManager> manager = this->manager();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!trusted_.isEmpty())
        tls.addCaCertificates(trusted_);

    QUrl current = request.url;
    int redirects = 0;
    qint64 fetched = 0; // body bytes of every hop, against the size cap
    const auto started = request.startedAt.value_or(std::chrono::steady_clock::now());
    for (;;) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now()
                                                                                   - started);
        // Checked before each hop: with a bound of 10 minutes and a `startedAt` 10 minutes ago,
        // nothing is sent. A bound of zero means no limit.
        if (request.maxDuration.count() > 0 && elapsed >= request.maxDuration)
            throw MiroTransportError::tookLongerThan(request.maxDuration);
        QNetworkRequest http(current);
        http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        http.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        http.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        http.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        http.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        http.setTransferTimeout(int(timeout_.count()));
        http.setSslConfiguration(tls);
        // Tested against the current address, not the first one: a redirect from the service to an
        // image host goes out without the cookie.
        if (request.cookie && service_.isServiceURL(current))
            http.setRawHeader("Cookie", request.cookie->toUtf8());

        // The hop adds its bytes to `fetched` by reference, so redirect bodies count towards the
        // cap as well. Without a bound the remaining time is negative, but the hop then starts no
        // deadline.
        TransportHop hop(request, current, fetched, pace_, request.maxDuration - elapsed);
        QNetworkReply* reply = manager->get(http);
        hop.attach(reply);
        co_await hop.notifier()->wait();
        // Deletion must be deferred, since finish() still reads the reply's last bytes, headers
        // and error.
        reply->deleteLater();

        TransportHop::Outcome outcome = hop.finish(); // throws the hop's failure
        // Set only for an https target with a host; a redirect status with any other Location
        // comes back as an ordinary response.
        if (outcome.redirect) {
            // With a maximum of 4, the fifth redirect finds the count at 4 and throws.
            if (redirects >= maxRedirects)
                throw MiroTransportError(MiroTransportError::Kind::tooManyRedirects);
            ++redirects;
            current = *outcome.redirect;
            continue;
        }
        co_return std::move(outcome.response);
    }
}

} // namespace zuvo
