#pragma once
// The application's image downloader: the https transport aimed at the
// configured Miro service, the session read from the application's web
// profile, and retries after 1 s and 4 s. The library window and the backup
// window each build one.
#include "core/Miro/Assets/MiroAssetDownloader.h"

#include <memory>

namespace zuvo {

std::shared_ptr<MiroAssetDownloader> makeMiroAssetDownloader();

} // namespace zuvo
