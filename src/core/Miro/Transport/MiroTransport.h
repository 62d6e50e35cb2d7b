#pragma once
// Loads one URL with GET for the Miro side. Every completed HTTP exchange is a
// MiroResponse whatever its status; only a failed exchange throws
// (MiroTransportError). Implementations: QtNetworkMiroTransport, test fakes.
#include "core/Miro/Transport/MiroResponse.h"

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zuvo {

class MiroCancellation;

struct MiroRequest {
    static constexpr qint64 defaultMaxBodyBytes = qint64(256) * 1024 * 1024;

    QUrl url;
    // Sent only to the Miro web service itself, over https.
    std::optional<QString> cookie;
    // Fractions of a 200 body of known length, rising in steps of at least 0.02.
    std::function<void(double)> onProgress;
    // When set, the final body is streamed into this file instead of being
    // kept in the response; the file is made anew, never written through a
    // link at the path.
    std::optional<QString> bodyFile;
    // When set, names the body file from the final answer's Content-Type
    // instead (the type may choose the file's extension).
    std::function<QString(const std::optional<QString>& contentType)> bodyFileFor;
    // A body beyond this size ends the request with MiroTransportError::tooLarge.
    qint64 maxBodyBytes = defaultMaxBodyBytes;
    // When above zero, the whole fetch, redirects included, ends with
    // MiroTransportError::tookTooLong once it has run this long, counted from
    // `startedAt` when set: a request tried again keeps one bound over all
    // its attempts. A fetch whose time is up before it starts sends nothing.
    std::chrono::milliseconds maxDuration{0};
    std::optional<std::chrono::steady_clock::time_point> startedAt;
    std::shared_ptr<MiroCancellation> cancellation;
};

class MiroTransport {
public:
    virtual ~MiroTransport() = default;

    virtual QCoro::Task<MiroResponse> fetch(MiroRequest request) = 0;

    // Keeps the connections of one download run together while the returned
    // handle lives; fetches without one work as well.
    virtual std::shared_ptr<void> beginRun() { return nullptr; }
};

} // namespace zuvo
