#pragma once
// One request and its reply inside a fetch: routes the body (kept, streamed to
// a file, or dropped for a redirect that will be followed), enforces the size
// cap, thins progress to steps of 0.02 and turns the reply into an outcome.
#include "core/Miro/Transport/MiroNotifier.h"
#include "core/Miro/Transport/MiroTransport.h"
#include "core/Miro/Transport/MiroTransportError.h"
#include "core/Miro/Transport/TransferPace.h"

#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkReply;

namespace zuvo {

class TransportHop {
public:
    static constexpr qint64 readBufferBytes = 1024 * 1024;

    struct Outcome {
        std::optional<QUrl> redirect; // an https target to follow
        MiroResponse response;
    };

    // `fetched` counts the body bytes of every hop of one fetch against the
    // request's size cap.
    TransportHop(const MiroRequest& request, QUrl url, qint64& fetched, TransferPace::Limits pace = {});

    void attach(QNetworkReply* reply);
    // Fires when the reply has finished (or was aborted).
    MiroNotifier* notifier() const { return notifier_.get(); }
    // Throws MiroTransportError when the exchange failed.
    Outcome finish();

private:
    void onHeaders();
    void onBody();
    void onProgress(qint64 received, qint64 total);
    void fail(MiroTransportError error);
    void checkPace();

    const MiroRequest& request_;
    QUrl url_;
    qint64& fetched_;
    TransferPace::Limits limits_;
    TransferPace pace_;
    QTimer paceTimer_;
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<MiroNotifier> notifier_ = std::make_unique<MiroNotifier>();
    bool headersSeen_ = false;
    int status_ = 0;
    std::optional<QUrl> redirect_;
    QFile file_;
    QByteArray data_;
    qint64 announced_ = -1; // Content-Length, when sent
    qint64 received_ = 0;
    double reported_ = 0;
    std::optional<MiroTransportError> failure_;
};

} // namespace zuvo
