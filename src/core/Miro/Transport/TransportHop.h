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

#include <chrono>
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
    // `remaining` is what is left of the request's time bound (zero: none).
    TransportHop(const MiroRequest& request, QUrl url, qint64& fetched, TransferPace::Limits pace = {},
                 std::chrono::milliseconds remaining = std::chrono::milliseconds(0));

    void attach(QNetworkReply* reply);
    // Fires when the reply has finished (or was aborted).
    MiroNotifier* notifier() const { return notifier_.get(); }
    // Throws MiroTransportError when the exchange failed.
    Outcome finish();

private:
    Outcome outcome();
    void onHeaders();
    void onBody();
    void onProgress(qint64 received, qint64 total);
    void fail(MiroTransportError error);
    void checkPace();
    void openBodyFile();
    void dropBodyFile();

    const MiroRequest& request_;
    QUrl url_;
    qint64& fetched_;
    TransferPace::Limits limits_;
    TransferPace pace_;
    QTimer paceTimer_;
    std::chrono::milliseconds remaining_;
    QTimer deadline_;
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<MiroNotifier> notifier_ = std::make_unique<MiroNotifier>();
    bool headersSeen_ = false;
    int status_ = 0;
    std::optional<QUrl> redirect_;
    QFile file_;
    QByteArray data_;
    qint64 announced_ = -1; // Content-Length, when sent and the body is not encoded
    qint64 received_ = 0;
    double reported_ = 0;
    std::optional<MiroTransportError> failure_;
};

} // namespace zuvo
