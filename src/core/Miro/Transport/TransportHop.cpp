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

// Qt reports answers of many statuses (401, 404, 407, 418, 5xx ...) as errors
// too; those exchanges completed. Only these mean the exchange itself failed:
// connection, TLS, time-out and cancellation errors, proxy failures and
// answers Qt could not read as HTTP.
bool isExchangeFailure(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code >= 1 && code <= 99) || (code >= 101 && code <= 104) || error == QNetworkReply::UnknownProxyError
        || error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolFailure;
}

} // namespace

TransportHop::TransportHop(const MiroRequest& request, QUrl url, qint64& fetched, TransferPace::Limits pace)
    : request_(request), url_(std::move(url)), fetched_(fetched), limits_(pace)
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
    announced_ = known ? announced : -1;
    if (known && announced > request_.maxBodyBytes)
        return fail(MiroTransportError(MiroTransportError::Kind::tooLarge));
    if (request_.bodyFile) {
        // Made anew, never opened through whatever is at the path: a link
        // left there would have the body written wherever it points.
        file_.setFileName(*request_.bodyFile);
        QFile::remove(*request_.bodyFile);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            fail(MiroTransportError(MiroTransportError::Kind::file, file_.errorString()));
    }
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
    onBody();
    paceTimer_.stop();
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
    // A followed redirect was ended on purpose once its headers were read.
    if (isExchangeFailure(error) && !redirect_) {
        // The answer began but did not arrive whole.
        if (timedOut)
            throw MiroTransportError(MiroTransportError::Kind::timedOut);
        throw MiroTransportError(MiroTransportError::Kind::badServerResponse,
                                 QStringLiteral("the answer was cut short"));
    }
    Outcome outcome;
    outcome.redirect = redirect_;
    outcome.response.status = status_;
    outcome.response.data = std::move(data_);
    outcome.response.bodySize = received_;
    if (reply_->hasRawHeader("Content-Type"))
        outcome.response.contentType = QString::fromLatin1(reply_->rawHeader("Content-Type"));
    return outcome;
}

} // namespace zuvo
