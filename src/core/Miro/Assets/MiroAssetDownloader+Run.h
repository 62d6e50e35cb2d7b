#pragma once
// The working values of one download call, shared by its chunk and image steps.
#include "core/Miro/Assets/MiroAssetDownloader.h"
#include "core/Miro/Transport/MiroCancellation.h"

namespace zuvo {

struct MiroAssetDownloader::Run {
    QString folder;
    MiroAssetEventHandler onEvent;
    std::shared_ptr<MiroCancellation> cancellation;
    QString cookie;
    MiroDownloadResult result;

    void send(const QString& id, const MiroAssetEvent& event) const
    {
        if (onEvent)
            onEvent(id, event);
    }
};

} // namespace zuvo
