#pragma once
// Downloads the original files of Miro images into a folder, named by resource
// id. Never throws: every outcome is in the result. Events arrive on the main
// thread; progress may come after an image's saved or failed event.
#include "core/Miro/Assets/MiroAssetEvent.h"
#include "core/Model/BoardItem.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace zuvo {

class MiroCancellation;

struct MiroDownloadResult {
    std::vector<QString> saved;          // in the order they finished
    std::map<QString, QString> failures; // resource id -> message
    bool needsSignIn = false;

    bool operator==(const MiroDownloadResult&) const = default;
};

using MiroAssetEventHandler = std::function<void(const QString& resourceID, const MiroAssetEvent& event)>;

class MiroAssetDownloading {
public:
    virtual ~MiroAssetDownloading() = default;

    // Only resourceID and boardID of the images are used. Cancelling stops the
    // work at the next check and aborts requests in flight.
    virtual QCoro::Task<MiroDownloadResult> download(std::vector<ImageResource> images, QString folder,
                                                     MiroAssetEventHandler onEvent,
                                                     std::shared_ptr<MiroCancellation> cancellation) = 0;
};

} // namespace zuvo
