/*
 * Runs an HTTPS server on the loopback address that logs requests and plays back answers, with
 * control over delay, framing and early ends. Each accepted socket gets a FakeConnection, which
 * parses a request head, asks take() for the answer and writes it in timed steps on the event
 * loop. take() counts the request as in flight, and the connection reports its end with
 * finished(), so the two calls must stay paired. A connection handles one request at a time and
 * keeps later bytes in its buffer until the answer is out.
 */
#include "support/FakeMiroServer.h"

#include <QFile>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>

namespace zuvo::test {

namespace {

QByteArray readFixture(const char* name)
{
    QFile file(QStringLiteral(ZUVO_TLS_FIXTURES "/") + QLatin1String(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The default keeps the status line well formed for a code not listed: 418 goes out as "418
// Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// "a=1; b=2" -> names a, b; the values never leave this function.
QStringList cookieNamesOf(const QByteArray& value)
{
    QStringList names;
    for (const QByteArray& part : value.split(';')) {
        // A trailing semicolon leaves an empty last part, which must not count as a cookie.
        const QByteArray trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            names << QString::fromLatin1(trimmed.left(trimmed.indexOf('=')));
    }
    return names;
}

} // namespace

// An empty contentType leaves the header out altogether, for an answer that does not say what it
// is.
FakeAnswer FakeAnswer::ok(QByteArray body, QByteArray contentType)
{
    FakeAnswer answer;
    answer.body = std::move(body);
    if (!contentType.isEmpty())
        answer.headers.emplace_back("Content-Type", std::move(contentType));
    return answer;
}

FakeAnswer FakeAnswer::withStatus(int status, QByteArray body)
{
    FakeAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.headers.emplace_back("Content-Type", "text/plain");
    return answer;
}

// The location goes out as given, so it can be a path or a whole address.
FakeAnswer FakeAnswer::redirect(int status, QByteArray location)
{
    FakeAnswer answer;
    answer.status = status;
    answer.body = "moved";
    answer.headers.emplace_back("Location", std::move(location));
    answer.headers.emplace_back("Content-Type", "text/plain");
    return answer;
}

// Returns the first header of that name, in any letter case. For Cookie that is the placeholder
// put in by handle(), not what the client sent.
std::optional<QByteArray> FakeRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// One client connection: reads requests one after another and writes answers.
class FakeConnection : public QObject {
public:
    // Being a child of the server, the connection is deleted with it at the latest.
    FakeConnection(FakeMiroServer& server, QTcpSocket* socket) : QObject(&server), server_(server), socket_(socket)
    {
        // Takes the socket over from the listening server, so that it goes when this connection
        // goes.
        socket->setParent(this);
        connect(socket, &QIODevice::readyRead, this, &FakeConnection::readMore);
        connect(socket, &QAbstractSocket::disconnected, this, [this] {
            // Still answering means that take() counted this request and writeParts() has not
            // reported its end, so it is reported here.
            if (answering_)
                server_.finished();
            answering_ = false;
            // The signal comes from the socket, which is a child of this object; deleting at once
            // would destroy the sender in the middle of its signal.
            deleteLater();
        });
        // Bytes may have arrived before readyRead was connected, and no further signal would
        // announce them.
        readMore();
    }

private:
    void readMore()
    {
        // Reads even while an answer is under way, so a request sent early waits in the buffer
        // until writeParts() calls back here.
        buffer_ += socket_->readAll();
        if (answering_)
            return;
        const qsizetype end = buffer_.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer_.left(end);
        buffer_.remove(0, end + 4);
        handle(head);
    }

    void handle(const QByteArray& head)
    {
        // Splitting at the line feed leaves the carriage return on each line, which the trimming
        // below takes off.
        QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> requestLine = lines.takeFirst().trimmed().split(' ');
        FakeRequest request;
        request.method = QString::fromLatin1(requestLine.value(0));
        const QByteArray target = requestLine.value(1);
        const qsizetype question = target.indexOf('?');
        // The path is decoded, so scripts and handlers compare plain text, while the query stays
        // encoded: decoding it here would turn an escaped "&" into a separator. "/a%20b?x=1" gives
        // the path "/a b" and the query "x=1".
        request.path = QUrl::fromPercentEncoding(question < 0 ? target : target.left(question));
        request.query = question < 0 ? QString() : QString::fromLatin1(target.mid(question + 1));
        for (const QByteArray& line : lines) {
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            QByteArray value = line.mid(colon + 1).trimmed();
            if (name.compare("Cookie", Qt::CaseInsensitive) == 0) {
                request.hasCookie = true;
                request.cookieNames = cookieNamesOf(value);
                // Replaced before the header is stored, so the log and the handler see cookie
                // names but no values.
                value = "<redacted>";
            }
            if (name.compare("Host", Qt::CaseInsensitive) == 0) {
                const qsizetype portColon = value.lastIndexOf(':');
                request.host = QString::fromLatin1(portColon < 0 ? value : value.left(portColon));
            }
            if (name.compare("Connection", Qt::CaseInsensitive) == 0 && value.toLower() == "close")
                closeAfter_ = true;
            request.headers.emplace_back(name, value);
        }
        // Set before the answer is fetched, so that bytes arriving during the delay are only
        // buffered and a disconnect in that time is reported to the server.
        answering_ = true;
        const FakeAnswer answer = server_.take(request);
        QPointer<FakeConnection> self(this);
        // Even a delay of 0 goes through the event loop, so writing starts after readMore() has
        // returned. With this object as context, the timer lapses when the connection is deleted.
        QTimer::singleShot(answer.delayMs, this, [self, answer] {
            if (self)
                self->writeHead(answer);
        });
    }

    void writeHead(const FakeAnswer& answer)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
        for (const auto& [name, value] : answer.headers)
            head += name + ": " + value + "\r\n";
        // The body's end is marked by chunks, by its length, or, for omitLength and endless
        // answers without chunks, by the connection closing.
        if (answer.chunked)
            head += "Transfer-Encoding: chunked\r\n";
        else if (!answer.omitLength && !answer.endless)
            head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        // A truncated answer still states its full length above: a body of 100 bytes cut at 40
        // says 100, sends 40 and closes.
        if (answer.omitLength || answer.truncateAt >= 0)
            head += "Connection: close\r\n";
        head += "\r\n";
        socket_->write(head);
        // An endless answer repeats its whole body, so pieces and truncateAt have no effect on
        // what it sends.
        if (answer.endless)
            return writeEndless(answer);
        QByteArray body = answer.truncateAt >= 0 ? answer.body.left(answer.truncateAt) : answer.body;
        const int pieces = std::max(1, answer.pieces);
        // Rounds up, so 10 bytes in 3 pieces become 4, 4 and 2. There can be fewer pieces than
        // asked for: 5 bytes in 4 give 2, 2 and 1. An empty body gives none.
        const qsizetype size = (body.size() + pieces - 1) / pieces;
        std::vector<QByteArray> parts;
        for (qsizetype at = 0; at < body.size(); at += std::max<qsizetype>(size, 1))
            parts.push_back(body.mid(at, size));
        writeParts(answer, std::move(parts), 0);
    }

    void writeEndless(const FakeAnswer& answer)
    {
        // Bounds on an endless answer, 1 GiB or 30 seconds, whichever is passed first, so that a
        // client that keeps reading cannot hold up a test run.
        static constexpr qint64 limitBytes = qint64(1) << 30;
        static constexpr qint64 limitMs = 30000;
        // The clock is valid from the first call on. Later calls come from the signals or the
        // timer and must not connect the signals again.
        if (!endlessClock_.isValid()) {
            endlessClock_.start();
            if (answer.pieceIntervalMs <= 0) {
                connect(socket_, &QIODevice::bytesWritten, this, [this, answer] { writeEndless(answer); });
                // Encrypted bytes can still be waiting after the plain ones were handed on, so
                // their leaving must wake the writer too.
                if (auto* tls = qobject_cast<QSslSocket*>(socket_))
                    connect(tls, &QSslSocket::encryptedBytesWritten, this, [this, answer] { writeEndless(answer); });
            }
        }
        if (socket_->state() != QAbstractSocket::ConnectedState || endlessWritten_ > limitBytes
            || endlessClock_.elapsed() > limitMs) {
            socket_->disconnect(this);
            socket_->disconnectFromHost();
            return;
        }
        const QByteArray& body = answer.body;
        // A chunk is preceded by its size in hex: a body of 26 bytes starts with "1a".
        const QByteArray piece = answer.chunked ? QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n" : body;
        if (answer.pieceIntervalMs > 0) {
            socket_->write(piece);
            endlessWritten_ += piece.size();
            QPointer<FakeConnection> self(this);
            QTimer::singleShot(answer.pieceIntervalMs, this, [self, answer] {
                if (self)
                    self->writeEndless(answer);
            });
            return;
        }
        // Written as fast as the client reads, never faster: what waits to be
        // sent, encrypted or not, stays under a MiB.
        while (pendingBytes() < (qint64(1) << 20)) {
            // Needs a body that is not empty, since each pass has to raise pendingBytes() for the
            // loop to end.
            socket_->write(piece);
            endlessWritten_ += piece.size();
        }
    }

    // On a TLS socket bytesToWrite() leaves out what is already encrypted, so both amounts are
    // added.
    qint64 pendingBytes() const
    {
        const auto* tls = qobject_cast<const QSslSocket*>(socket_);
        return socket_->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
    }

    // Takes the parts by value because they must outlast the caller while a timer is pending. Each
    // call writes one part, and the call after the last one finishes the answer.
    void writeParts(const FakeAnswer& answer, std::vector<QByteArray> parts, std::size_t next)
    {
        if (next < parts.size()) {
            const QByteArray& part = parts[next];
            socket_->write(answer.chunked ? QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n" : part);
            // The pause lies between parts only; after the last one the answer ends at once.
            if (next + 1 < parts.size() && answer.pieceIntervalMs > 0) {
                QPointer<FakeConnection> self(this);
                QTimer::singleShot(answer.pieceIntervalMs, this, [self, answer, parts, next] {
                    if (self)
                        self->writeParts(answer, parts, next + 1);
                });
                return;
            }
            return writeParts(answer, std::move(parts), next + 1);
        }
        // Left out for a truncated answer, so that the client can tell the body is incomplete.
        if (answer.chunked && answer.truncateAt < 0)
            socket_->write("0\r\n\r\n");
        // Cleared before any close, or the disconnected handler would report the same request a
        // second time.
        answering_ = false;
        server_.finished();
        if (answer.omitLength || answer.truncateAt >= 0 || closeAfter_) {
            socket_->disconnectFromHost();
            return;
        }
        // A request that arrived during the answer has already given its signal, so it must be
        // picked up here.
        if (!buffer_.isEmpty() || socket_->bytesAvailable() > 0)
            readMore();
    }

    FakeMiroServer& server_;
    QTcpSocket* socket_;
    // Bytes received but not yet parsed; may hold the start of the next request or several whole
    // ones.
    QByteArray buffer_;
    bool answering_ = false;
    bool closeAfter_ = false;
    QElapsedTimer endlessClock_;
    // Counts the chunk framing too, as it is what was handed to the socket.
    qint64 endlessWritten_ = 0;
};

FakeMiroServer::FakeMiroServer() : server_(std::make_unique<QSslServer>())
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(readFixture("localhost.crt")));
    tls.setPrivateKey(QSslKey(readFixture("localhost.key"), QSsl::Rsa));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_->setSslConfiguration(tls);
    // One signal can stand for several waiting sockets, so the loop empties the queue.
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = server_->nextPendingConnection())
            new FakeConnection(*this, socket);
    });
    // Port 0 lets the system choose a free one, so servers running side by side do not collide;
    // port() tells which it is.
    server_->listen(QHostAddress::LocalHost, 0);
    clock_.start();
}

FakeMiroServer::~FakeMiroServer()
{
    // Connections first, while the server they report to is whole.
    const QObjectList connections = children();
    // Goes through a copy of the list, since each deleted child removes itself from children().
    qDeleteAll(connections);
}

int FakeMiroServer::port() const { return server_->serverPort(); }

QUrl FakeMiroServer::url(const QString& host, const QString& path) const
{
    // The path must begin with a slash. It is filled in last, so that an escape such as "%20" in
    // it is not taken for a place marker.
    return QUrl(QStringLiteral("https://%1:%2%3").arg(host).arg(port()).arg(path));
}

void FakeMiroServer::answer(const QString& path, std::vector<FakeAnswer> answers)
{
    // Replaces an earlier script for the path and starts again at its first answer. The key is the
    // decoded path without the query.
    scripts_[path] = {std::move(answers), 0};
}

void FakeMiroServer::setHandler(Handler handler) { handler_ = std::move(handler); }

std::vector<FakeRequest> FakeMiroServer::requestsTo(const QString& path) const
{
    std::vector<FakeRequest> matching;
    for (const FakeRequest& request : log_) {
        if (request.path == path)
            matching.push_back(request);
    }
    return matching;
}

void FakeMiroServer::clearLog()
{
    log_.clear();
    // Restarts the peak at the requests still being answered, not at 0, since those will report
    // their end later.
    maxInFlight_ = inFlight_;
}

QList<QSslCertificate> FakeMiroServer::trustedCertificates() { return {QSslCertificate(readFixture("ca.crt"))}; }

// Fills in time and count before logging, so that the log's copy holds them. A script for the path
// wins over the handler, an empty script counts as none, and the request includes itself in
// inFlight.
FakeAnswer FakeMiroServer::take(FakeRequest& request)
{
    ++inFlight_;
    maxInFlight_ = std::max(maxInFlight_, inFlight_);
    request.atMs = clock_.elapsed();
    request.inFlight = inFlight_;
    log_.push_back(request);
    const auto script = scripts_.find(request.path);
    if (script != scripts_.end() && !script->second.first.empty()) {
        auto& [answers, next] = script->second;
        // The last answer repeats: with answers A and B, four requests get A, B, B, B.
        const FakeAnswer& answer = answers[std::min(next, answers.size() - 1)];
        ++next;
        return answer;
    }
    if (handler_) {
        if (std::optional<FakeAnswer> answer = handler_(request))
            return *answer;
    }
    return FakeAnswer::withStatus(404, "not found");
}

} // namespace zuvo::test
