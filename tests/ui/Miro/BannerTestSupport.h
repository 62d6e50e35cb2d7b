/*
 * Builds a board of image items, opens it as a document and puts a paste model with a scripted
 * downloader over it, so a test plays the download's events and results itself.
 */
#pragma once
// A paste model over a scripted downloader and a document with images, for
// the banner's tests.
#include "core/Document/BoardDocument.h"
#include "core/Miro/MiroPasteViewModel.h"
#include "support/BoardBuilders.h"
#include "support/ScriptedMiroDownloader.h"
#include "support/TempDir.h"

#include <memory>

namespace zuvo::test {

struct BannerFixture {
    BannerFixture(int images = 3)
    {
        Board board;
        board.sourceBoardID = QStringLiteral("uXjVboard=");
        for (int i = 1; i <= images; ++i) {
            BoardItem item = canvasItem(i, QStringLiteral("image"), i * 200.0, 0);
            // Ids run from img1 upwards; tests name these in events and failures.
            item.image = ImageResource{QStringLiteral("img%1").arg(i), QString(), std::nullopt, std::nullopt,
                                       std::nullopt};
            board.items.push_back(item);
        }
        document = std::make_unique<BoardDocument>(board, std::nullopt, [](const Board&) {});
        model = std::make_unique<MiroPasteViewModel>(*document, dir.file("assets"), downloader);
    }
    ~BannerFixture()
    {
        // The model goes before the calls still pending are ended, and before the document it was
        // built on.
        model.reset();
        downloader->endPending();
    }

    TempDir dir;
    std::shared_ptr<ScriptedDownloader> downloader = std::make_shared<ScriptedDownloader>();
    std::unique_ptr<BoardDocument> document;
    std::unique_ptr<MiroPasteViewModel> model;
};

} // namespace zuvo::test
