/*
 * Reads the service settings once per call and hands that same value to the transport, the session
 * and the downloader, so that all three agree on the service.
 */
#include "ui/Miro/MiroConnection.h"

#include "core/Miro/Transport/QtNetworkMiroTransport.h"
#include "ui/Miro/WebEngineMiroSession.h"

namespace zuvo {

std::shared_ptr<MiroAssetDownloader> makeMiroAssetDownloader()
{
    const MiroService service = MiroService::fromSettings();
    return std::make_shared<MiroAssetDownloader>(
        std::make_shared<QtNetworkMiroTransport>(service),
        std::make_shared<WebEngineMiroSession>(WebEngineMiroSession::ProfileSource(), service),
        MiroAssetDownloader::standardRetryDelays(), service);
}

} // namespace zuvo
