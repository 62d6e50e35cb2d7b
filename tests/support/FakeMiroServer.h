#pragma once
// A loopback HTTPS fake of the Miro web service and of image hosts, shared by
// every Miro test and benchmark. It answers scripted replies per path (a list
// per path, one per hit, the last repeating) or through a handler, and logs
// each request with its headers (Cookie values redacted), its arrival time and
// how many requests were in flight. "localhost" plays the service host and
// "127.0.0.1" another host; both reach this one server. Its certificate is
// signed by the test authority in tests/fixtures/tls, trusted only by what a
// test hands `trustedCertificates()` to. Main thread.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QSslServer;

namespace zuvo::test {

using FakeHeaders = std::vector<std::pair<QByteArray, QByteArray>>;

struct FakeAnswer {
    int status = 200;
    QByteArray body;
    FakeHeaders headers;     // Content-Length is added unless chunked or omitted
    int delayMs = 0;         // before the status line
    bool chunked = false;    // Transfer-Encoding: chunked
    bool omitLength = false; // no length: the connection closes after the body
    int pieces = 1;          // the body written in this many parts ...
    int pieceIntervalMs = 0; // ... this far apart
    qint64 truncateAt = -1;  // close the connection after this many body bytes
    // The body never ends: `body` is written again and again, `pieceIntervalMs`
    // apart or as fast as the client reads, until the client leaves (or 30 s
    // or 1 GiB have passed). Sent chunked, or closed-delimited with omitLength.
    bool endless = false;

    static FakeAnswer ok(QByteArray body, QByteArray contentType = "image/png");
    static FakeAnswer withStatus(int status, QByteArray body = {});
    static FakeAnswer redirect(int status, QByteArray location);
};

struct FakeRequest {
    QString method;
    QString path;            // decoded path, no query
    QString query;           // as sent, percent-encoding kept
    QString host;            // the Host header without the port
    FakeHeaders headers;     // Cookie values replaced by "<redacted>"
    QStringList cookieNames; // the names of the sent cookies, in order
    bool hasCookie = false;
    qint64 atMs = 0;  // since the server started
    int inFlight = 0; // in flight when it arrived, itself included

    std::optional<QByteArray> header(const QByteArray& name) const;
};

class FakeMiroServer : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<std::optional<FakeAnswer>(const FakeRequest&)>;

    FakeMiroServer();
    ~FakeMiroServer() override;

    int port() const;
    // https://<host>:<port><path>; host "localhost" (the service) or "127.0.0.1".
    QUrl url(const QString& host, const QString& path) const;

    // Hits of `path` get the answers in turn; the last one repeats.
    void answer(const QString& path, std::vector<FakeAnswer> answers);
    // Asked for paths without scripted answers; none gives 404.
    void setHandler(Handler handler);

    const std::vector<FakeRequest>& requests() const { return log_; }
    std::vector<FakeRequest> requestsTo(const QString& path) const;
    int maxInFlight() const { return maxInFlight_; }
    int inFlight() const { return inFlight_; }
    void clearLog();

    static QList<QSslCertificate> trustedCertificates();

private:
    friend class FakeConnection;
    // Logs the request and picks its answer.
    FakeAnswer take(FakeRequest& request);
    void finished() { --inFlight_; }

    std::unique_ptr<QSslServer> server_;
    QElapsedTimer clock_;
    std::map<QString, std::pair<std::vector<FakeAnswer>, std::size_t>> scripts_;
    Handler handler_;
    std::vector<FakeRequest> log_;
    int inFlight_ = 0;
    int maxInFlight_ = 0;
};

} // namespace zuvo::test
