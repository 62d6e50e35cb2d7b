#pragma once
// A Miro image downloader the test drives by hand: each download call waits
// until the test finishes it, and the test sends its events through the call's
// handler. Header only: for test programs that link the Miro module.
#include "core/Miro/Assets/MiroAssetDownloading.h"
#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Miro/Transport/MiroNotifier.h"

#include <QCoreApplication>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace zuvo::test {

class ScriptedDownloader : public MiroAssetDownloading {
public:
    struct Call {
        std::vector<ImageResource> images;
        QString folder;
        MiroAssetEventHandler onEvent;
        std::shared_ptr<MiroCancellation> cancellation;
        std::optional<MiroDownloadResult> result;
        MiroNotifier done;

        QStringList ids() const
        {
            QStringList list;
            for (const ImageResource& image : images)
                list << image.resourceID;
            return list;
        }
    };

    QCoro::Task<MiroDownloadResult> download(std::vector<ImageResource> images, QString folder,
                                             MiroAssetEventHandler onEvent,
                                             std::shared_ptr<MiroCancellation> cancellation) override
    {
        auto call = std::make_shared<Call>();
        call->images = std::move(images);
        call->folder = std::move(folder);
        call->onEvent = std::move(onEvent);
        call->cancellation = std::move(cancellation);
        calls.push_back(call);
        started_.push_back(call);
        while (!call->result)
            co_await call->done.wait();
        co_return *call->result;
    }

    void finish(std::size_t index, MiroDownloadResult result)
    {
        calls.at(index)->result = std::move(result);
        calls.at(index)->done.fire();
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Ends every call still waiting (with an empty result), also those the
    // test no longer lists, and lets their runs finish: a test ends what it
    // started, so no run is left suspended when the program ends. Called
    // once the models are gone, whose runs then end without effect.
    void endPending()
    {
        for (const std::weak_ptr<Call>& started : started_)
            if (const std::shared_ptr<Call> call = started.lock(); call && !call->result) {
                call->result = MiroDownloadResult{};
                call->done.fire();
            }
        settle();
    }

    std::vector<std::shared_ptr<Call>> calls;

private:
    std::vector<std::weak_ptr<Call>> started_;
};

} // namespace zuvo::test
