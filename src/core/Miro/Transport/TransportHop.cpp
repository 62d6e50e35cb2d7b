#include "core/Miro/Transport/TransportHop.h"

#include "core/Miro/Transport/MiroCancellation.h"

#include <QNetworkReply>

#include <algorithm>

namespace zuvo {

namespace {

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Qt turns answers of status 400 and above into errors as well (401, 404,
// 418, 5xx ...): those exchanges completed, unless the error is one of a
// connection, TLS, time-out, cancellation, proxy or of an answer Qt could not
// read as HTTP. Below 400 every error means the exchange failed: a body cut
// short, or one Qt could not decode ("Decompression failed").
bool isExchangeFailure(QNetworkReply::NetworkError error, int status)
{
    if (error == QNetworkReply::NoError)
        return false;
    if (status < 400)
        return true;
    const int code = int(error);
    return (code >= 1 && code <= 99) || (code >= 101 && code <= 104) || error == QNetworkReply::UnknownProxyError
           || error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolFailure;
}

bool isConnectionError(QNetworkReply::NetworkError error) { return int(error) >= 1 && int(error) <= 99; }

// Why Qt could not read an answer. A compressed body it would not unpack,
// damaged or far larger unpacked than sent (a "zip bomb"), gets from Qt a text
// whose detail is empty ("Decompression failed: "): it is said here whole.
QString unreadableAnswerText(const QNetworkReply& reply)
{
    if (reply.error() == QNetworkReply::UnknownContentError && reply.hasRawHeader("Content-Encoding"))
        return QStringLiteral("its compressed body was damaged or would unpack to far more than was sent");
    QString text = reply.errorString().trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

} // namespace

TransportHop::TransportHop(const MiroRequest& request, QUrl url, qint64& fetched, TransferPace::Limits pace,
                           std::chrono::milliseconds remaining)
    : request_(request), url_(std::move(url)), fetched_(fetched), limits_(pace), remaining_(remaining)
{
}

void TransportHop::attach(QNetworkReply* reply)
{
    reply_ = reply;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, notifier_.get(), [this] { onHeaders(); });
    QObject::connect(reply, &QIODevice::readyRead, notifier_.get(), [this] { onBody(); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, notifier_.get(),
                     [this](qint64 received, qint64 total) { onProgress(received, total); });
    QObject::connect(reply, &QNetworkReply::finished, notifier_.get(), &MiroNotifier::fire);
    if (request_.cancellation)
        QObject::connect(request_.cancellation.get(), &MiroCancellation::cancelled, notifier_.get(),
                         [this] { fail(MiroTransportError(MiroTransportError::Kind::cancelled)); });
    // Qt hands the body over in pieces of at most this much, holding back the
    // connection meanwhile, so a fast endless body cannot fill the memory.
    reply->setReadBufferSize(readBufferBytes);
    paceTimer_.setInterval(limits_.tick());
    QObject::connect(&paceTimer_, &QTimer::timeout, notifier_.get(), [this] { checkPace(); });
    if (request_.maxDuration.count() > 0) {
        // A body may keep the pace and still never end: the request's own
        // bound ends it all the same.
        deadline_.setSingleShot(true);
        QObject::connect(&deadline_, &QTimer::timeout, notifier_.get(),
                         [this] { fail(MiroTransportError::tookLongerThan(request_.maxDuration)); });
        deadline_.start(std::max(remaining_, std::chrono::milliseconds(1)));
    }
}

void TransportHop::checkPace()
{
    // A body trickling in never trips the idle time-out; too little progress
    // over a whole window ends it all the same.
    if (pace_.tooSlowAfterTick(received_, limits_.minimumBytes))
        fail(MiroTransportError(MiroTransportError::Kind::timedOut));
}

void TransportHop::onHeaders()
{
    if (headersSeen_ || !reply_)
        return;
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    headersSeen_ = true;
    status_ = status.toInt();
    paceTimer_.start();
    if (isRedirectStatus(status_) && reply_->hasRawHeader("Location")) {
        const QUrl target = url_.resolved(QUrl(QString::fromUtf8(reply_->rawHeader("Location"))));
        if (target.isValid() && target.scheme() == QLatin1String("https") && !target.host().isEmpty())
            redirect_ = target;
    }
    if (redirect_) {
        // The body of a redirect that is followed is not wanted: the exchange
        // ends here, however long that body would be.
        QMetaObject::invokeMethod(reply_, &QNetworkReply::abort, Qt::QueuedConnection);
        return;
    }
    bool known = false;
    const qint64 announced = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && announced > request_.maxBodyBytes)
        return fail(MiroTransportError(MiroTransportError::Kind::tooLarge));
    // An encoded body's length is that of its encoded bytes, not of what Qt
    // hands over decoded.
    const QByteArray encoding = reply_->rawHeader("Content-Encoding").trimmed().toLower();
    announced_ = known && (encoding.isEmpty() || encoding == "identity") ? announced : -1;
    openBodyFile();
}

void TransportHop::openBodyFile()
{
    std::optional<QString> path = request_.bodyFile;
    if (request_.bodyFileFor) {
        std::optional<QString> type;
        if (reply_->hasRawHeader("Content-Type"))
            type = QString::fromLatin1(reply_->rawHeader("Content-Type"));
        path = request_.bodyFileFor(type);
    }
    if (!path)
        return;
    // Made anew, never opened through whatever is at the path: a link left
    // there would have the body written wherever it points.
    file_.setFileName(*path);
    QFile::remove(*path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        fail(MiroTransportError(MiroTransportError::Kind::file, file_.errorString()));
}

void TransportHop::dropBodyFile()
{
    // What a failed exchange wrote is not the answer: nothing of it stays.
    if (file_.isOpen())
        file_.close();
    if (!file_.fileName().isEmpty() && file_.exists())
        file_.remove();
}

void TransportHop::onBody()
{
    if (!reply_ || failure_ || !reply_->isOpen())
        return;
    onHeaders();
    const QByteArray bytes = reply_->readAll();
    if (bytes.isEmpty())
        return;
    received_ += bytes.size();
    fetched_ += bytes.size();
    if (received_ > request_.maxBodyBytes || fetched_ > request_.maxBodyBytes)
        return fail(MiroTransportError(MiroTransportError::Kind::tooLarge));
    if (redirect_)
        return;
    if (!file_.isOpen()) {
        data_.append(bytes);
    } else if (file_.write(bytes) != bytes.size()) {
        fail(MiroTransportError(MiroTransportError::Kind::file, file_.errorString()));
    }
}

void TransportHop::onProgress(qint64 received, qint64 total)
{
    onHeaders();
    // Qt reports a total at the end of a chunked body too: only an announced
    // length counts.
    if (failure_ || status_ != 200 || redirect_ || announced_ <= 0 || total <= 0 || !request_.onProgress)
        return;
    const double fraction = std::min(1.0, double(received) / double(total));
    if (fraction - reported_ < 0.02)
        return;
    reported_ = fraction;
    request_.onProgress(fraction);
}

void TransportHop::fail(MiroTransportError error)
{
    if (failure_)
        return;
    failure_ = std::move(error);
    // Aborted from the event loop: Qt refuses an abort from inside its own
    // header or body signal. Until then the body is dropped.
    if (reply_ && reply_->isRunning())
        QMetaObject::invokeMethod(reply_, &QNetworkReply::abort, Qt::QueuedConnection);
}

TransportHop::Outcome TransportHop::finish()
{
    try {
        return outcome();
    } catch (...) {
        dropBodyFile();
        throw;
    }
}

TransportHop::Outcome TransportHop::outcome()
{
    onBody();
    paceTimer_.stop();
    deadline_.stop();
    if (file_.isOpen()) {
        if (!file_.flush() && !failure_)
            failure_ = MiroTransportError(MiroTransportError::Kind::file, file_.errorString());
        file_.close();
    }
    if (failure_)
        throw *failure_;
    const QNetworkReply::NetworkError error = reply_->error();
    const bool timedOut = error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError;
    if (!headersSeen_) {
        if (timedOut)
            throw MiroTransportError(MiroTransportError::Kind::timedOut);
        if (error == QNetworkReply::NoError)
            throw MiroTransportError(MiroTransportError::Kind::badServerResponse);
        throw MiroTransportError(MiroTransportError::Kind::network, reply_->errorString());
    }
    if (redirect_)
        return Outcome{redirect_, {}}; // ended on purpose once its headers were read
    if (isExchangeFailure(error, status_)) {
        // The answer began but did not arrive whole, or not readable.
        if (timedOut)
            throw MiroTransportError(MiroTransportError::Kind::timedOut);
        throw MiroTransportError(MiroTransportError::Kind::badServerResponse,
                                 isConnectionError(error) ? QStringLiteral("the answer was cut short")
                                                          : unreadableAnswerText(*reply_));
    }
    // A body of its declared length, or it is not the answer whole.
    const bool hasBody = status_ >= 200 && status_ <= 299 && status_ != 204;
    if (hasBody && announced_ >= 0 && received_ != announced_)
        throw MiroTransportError(MiroTransportError::Kind::badServerResponse,
                                 QStringLiteral("the answer was cut short"));
    Outcome outcome;
    outcome.response.status = status_;
    outcome.response.data = std::move(data_);
    outcome.response.bodySize = received_;
    if (reply_->hasRawHeader("Content-Type"))
        outcome.response.contentType = QString::fromLatin1(reply_->rawHeader("Content-Type"));
    return outcome;
}

} // namespace zuvo
