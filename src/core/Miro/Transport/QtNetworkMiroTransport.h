#pragma once
// The HTTP transport over Qt Network: no cookie jar, no cache, redirects
// followed by hand (https only, at most four), a 60 s idle timeout, a transfer
// that moves too little over a minute ended as timed out, and the
// session's Cookie header only towards the Miro web service over https.
#include "core/Miro/Transport/MiroService.h"
#include "core/Miro/Transport/MiroTransport.h"
#include "core/Miro/Transport/TransferPace.h"

#include <QList>
#include <QSslCertificate>

#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace zuvo {

class QtNetworkMiroTransport : public MiroTransport {
public:
    static constexpr int maxRedirects = 4;
    static constexpr std::chrono::milliseconds defaultTimeout{60000};

    // `trusted` adds certificate authorities for this transport only (tests).
    explicit QtNetworkMiroTransport(MiroService service = MiroService::fromSettings(),
                                    QList<QSslCertificate> trusted = {},
                                    std::chrono::milliseconds timeout = defaultTimeout, TransferPace::Limits pace = {});
    ~QtNetworkMiroTransport() override;

    QCoro::Task<MiroResponse> fetch(MiroRequest request) override;
    std::shared_ptr<void> beginRun() override;

    const MiroService& service() const { return service_; }

private:
    std::shared_ptr<QNetworkAccessManager> manager();

    MiroService service_;
    QList<QSslCertificate> trusted_;
    std::chrono::milliseconds timeout_;
    TransferPace::Limits pace_;
    // One manager per run: shared by the fetches and runs alive at a time.
    std::weak_ptr<QNetworkAccessManager> manager_;
};

} // namespace zuvo
