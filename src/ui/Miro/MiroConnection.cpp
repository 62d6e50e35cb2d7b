#include "ui/Miro/MiroConnection.h"

#include "core/Miro/Transport/URLSessionMiroTransport.h"
#include "ui/Miro/WebKitMiroSession.h"

namespace zuvo {

std::shared_ptr<MiroAssetDownloader> makeMiroAssetDownloader()
{
    const MiroService service = MiroService::fromSettings();
    return std::make_shared<MiroAssetDownloader>(std::make_shared<URLSessionMiroTransport>(service),
                                                 std::make_shared<WebKitMiroSession>(nullptr, service),
                                                 MiroAssetDownloader::standardRetryDelays(), service);
}

} // namespace zuvo
