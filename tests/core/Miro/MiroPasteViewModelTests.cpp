/*
 * Drives the model behind pasting a Miro board: it adds pasted items to a document, works out
 * which images have no file yet and runs one download at a time for them. Most tests use a
 * scripted downloader that records each call, so the test itself sends the events and the final
 * result and checks the counts, progress, failures and sign-in state that follow. Runs that were
 * replaced or cancelled get late events on purpose, since those must change nothing. The last test
 * swaps in the real downloader over a loopback server to check how the model and half-written
 * files go together.
 */
#include "core/Document/BoardDocument.h"
#include "core/Miro/Transport/MiroCancellation.h"
#include "core/Miro/Transport/MiroNotifier.h"
#include "core/Miro/MiroPasteViewModel.h"
#include "DownloaderTestSupport.h"
#include "support/BoardBuilders.h"
#include "support/EventWait.h"
#include "support/ScriptedMiroDownloader.h"
#include "support/MiroClipboardFixture.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// Items lie 200 apart by id so they do not share a position. An empty board id stands for an image
// that names no board of its own.
BoardItem imageItem(std::int64_t id, const QString& resource, const QString& boardID = QString())
{
    BoardItem item = canvasItem(id, QStringLiteral("image"), id * 200.0, 0);
    item.image = ImageResource{resource, boardID, std::nullopt, std::nullopt, std::nullopt};
    return item;
}

// The board id differs from the one open() uses, so a test can tell whether a job took its id from
// the paste or from the document.
QString pasteHTML(const QStringList& resources) { return imageBoardHTML(resources, "uXjVpasted="); }

class PasteModelTest : public ::testing::Test {
protected:
    // Builds a document that saves nowhere and a model over it. Files meant to be there from the
    // start are written before this call.
    void open(std::vector<BoardItem> items, QString sourceBoardID = QStringLiteral("uXjVsource="))
    {
        Board board;
        board.sourceBoardID = std::move(sourceBoardID);
        board.items = std::move(items);
        document = std::make_unique<BoardDocument>(board, std::nullopt, [](const Board&) {});
        model = std::make_unique<MiroPasteViewModel>(*document, dir.file("assets"), downloader);
    }

    // The runs a test started end with it.
    void TearDown() override
    {
        model.reset();
        // The model is already gone, so the results sent here find nobody to report to.
        downloader->endPending();
    }

    // Puts the picture in the assets folder without telling the model, which learns of it by a
    // saved event or the end of a run.
    void saveFile(const QString& id) { dir.write("assets/" + id + ".png", "png"); }

    // With no arguments this is a run that ended without any failure.
    MiroDownloadResult result(std::map<QString, QString> failures = {}, bool needsSignIn = false)
    {
        MiroDownloadResult r;
        r.failures = std::move(failures);
        r.needsSignIn = needsSignIn;
        return r;
    }

    TempDir dir;
    std::shared_ptr<ScriptedDownloader> downloader = std::make_shared<ScriptedDownloader>();
    std::unique_ptr<BoardDocument> document;
    // Declared after the document it was built on, so it is destroyed first.
    std::unique_ptr<MiroPasteViewModel> model;
};

TEST_F(PasteModelTest, OpeningQueuesOnlyMissingImagesUnderTheBoardsSourceId)
{
    saveFile("present");
    open({imageItem(1, "present"), imageItem(2, "missing"), imageItem(3, "elsewhere", "other="), noteAt(4, 0, 0)});
    model->resumeMissingImages();
    ASSERT_EQ(downloader->calls.size(), 1u);
    const auto& call = *downloader->calls[0];
    // Jobs come in id order, not in board order: "missing" is item 2 and "elsewhere" item 3.
    EXPECT_EQ(call.ids(), (QStringList{"elsewhere", "missing"}));
    // An image's own board id wins; without one the job gets the document's source id.
    EXPECT_EQ(call.images[0].boardID, "other=");
    EXPECT_EQ(call.images[1].boardID, "uXjVsource=");
    EXPECT_TRUE(document->board().items[1].image->boardID.isEmpty()); // the document is untouched
    EXPECT_TRUE(model->isDownloading());
    EXPECT_EQ(model->totalCount(), 2);
    EXPECT_EQ(model->imageProgress(), (BoardPasteModel::ImageProgress{{"elsewhere", 0}, {"missing", 0}}));

    TempDir other;
    open({imageItem(1, "present")});
    // Drops the first half's call, so that an empty list shows the second board asked for nothing.
    downloader->calls.clear();
    model->resumeMissingImages();
    EXPECT_TRUE(downloader->calls.empty());
    EXPECT_FALSE(model->showsBanner());
}

// A download that never finished, under its final name or as "<id>.part" as
// it was once named, is no picture: its image is fetched again.
TEST_F(PasteModelTest, AnUnfinishedFileIsNeverThePicture)
{
    saveFile("present");
    dir.write("assets/old.part", "half a picture");
    dir.write("assets/new.png.part", "half a picture");
    open({imageItem(1, "present"), imageItem(2, "old"), imageItem(3, "new")});
    // Neither "old.part" nor "new.png.part" may be indexed as the picture of its id.
    EXPECT_FALSE(model->assets().file("old"));
    EXPECT_FALSE(model->assets().file("new"));
    model->resumeMissingImages();
    ASSERT_EQ(downloader->calls.size(), 1u);
    // "present" has a finished file, so two of the three images are fetched.
    EXPECT_EQ(downloader->calls[0]->ids(), (QStringList{"new", "old"}));
    EXPECT_EQ(model->totalCount(), 2);
}

TEST_F(PasteModelTest, ProgressOnlyRisesAndLateEventsAreIgnored)
{
    open({imageItem(1, "a"), imageItem(2, "b"), imageItem(3, "c"), imageItem(4, "d")});
    model->resumeMissingImages();
    auto& call = *downloader->calls[0];
    QSignalSpy savedSpy(model.get(), &MiroPasteViewModel::savedCountChanged);
    QSignalSpy assetsSpy(model.get(), &BoardPasteModel::assetsChanged);
    // The second, lower fraction must not pull the bar back from 0.7.
    call.onEvent("a", MiroAssetEvent::progress(0.7));
    call.onEvent("a", MiroAssetEvent::progress(0.5));
    EXPECT_DOUBLE_EQ(model->imageProgress().at("a"), 0.7);
    // On disk before its saved event, so the model can find it when it renews its index of files.
    saveFile("a");
    call.onEvent("a", MiroAssetEvent::saved());
    // Taking this in would bring back a progress entry for an image that is already done.
    call.onEvent("a", MiroAssetEvent::progress(0.9)); // after its saved event
    EXPECT_FALSE(model->imageProgress().count("a"));
    EXPECT_EQ(model->savedCount(), 1);
    EXPECT_EQ(savedSpy.count(), 1);
    EXPECT_EQ(assetsSpy.count(), 1);
    EXPECT_TRUE(model->assets().file("a"));
    // b, c and d are still running, so a counts as 1 and the others as 0.5 + 0.5 + 0, which makes
    // 2 of 4.
    call.onEvent("b", MiroAssetEvent::progress(0.5));
    call.onEvent("c", MiroAssetEvent::progress(0.5));
    // (4 - 3 + 1.0) / 4
    EXPECT_DOUBLE_EQ(model->overallProgress(), 0.5);
    // A failed image counts as done for the overall bar: (4 - 2 + 1.0) / 4.
    call.onEvent("d", MiroAssetEvent::failed());
    EXPECT_DOUBLE_EQ(model->overallProgress(), 0.75);
    call.onEvent("zzz", MiroAssetEvent::saved()); // not outstanding
    EXPECT_EQ(model->savedCount(), 1);
}

TEST_F(PasteModelTest, FinishedRunKeepsFailuresOfImagesStillWithoutFiles)
{
    open({imageItem(1, "a"), imageItem(2, "b"), imageItem(3, "c"), imageItem(4, "d")});
    model->resumeMissingImages();
    saveFile("a");
    saveFile("c"); // present although the run never reported it
    // Files on disk outrank the run's report. The failure of "a" is dropped because its file is
    // there, and "c" is settled without any event. "d" has neither a file nor a reason and gets
    // the general message.
    downloader->finish(0, result({{"a", "stale"}, {"b", "HTTP 404"}}));
    EXPECT_FALSE(model->isDownloading());
    EXPECT_TRUE(model->imageProgress().empty());
    EXPECT_EQ(model->failures(), (MiroPasteViewModel::Failures{{"b", "HTTP 404"}, {"d", "Download did not finish"}}));
    EXPECT_EQ(model->outstanding().size(), 2u);
    EXPECT_TRUE(model->showsBanner());
    EXPECT_EQ(model->assets().files.size(), 2u);
}

TEST_F(PasteModelTest, SignInIsAskedOnlyForARunThatFollowedAPaste)
{
    open({});
    // The paste adds the item to the document and starts the run by itself.
    ASSERT_TRUE(model->paste(pasteHTML({"p1"}), 0, 0));
    EXPECT_EQ(document->board().items.size(), 1u);
    ASSERT_EQ(downloader->calls.size(), 1u);
    EXPECT_EQ(downloader->calls[0]->images[0].boardID, "uXjVpasted=");
    // This run followed a paste, so the refusal opens the sign-in sheet as well as setting the
    // flag.
    downloader->finish(0, result({{"p1", "Miro refused the session"}}, true));
    EXPECT_TRUE(model->needsSignIn());
    EXPECT_TRUE(model->isSigningIn());

    model->signInCancelled(); // the sheet was dismissed: the failure stays to be asked about again
    EXPECT_FALSE(model->isSigningIn());
    EXPECT_EQ(model->failures().size(), 1u);
    EXPECT_EQ(downloader->calls.size(), 1u);
    // Clears the traces of the first run, so the flag checked after the retry can only have come
    // from the second.
    model->setFailures({});
    model->setNeedsSignIn(false);
    model->startDownload(); // "Retry"
    downloader->finish(1, result({{"p1", "Miro refused the session"}}, true));
    EXPECT_TRUE(model->needsSignIn());
    // The retry did not follow a paste, so the need is noted but no sheet opens by itself.
    EXPECT_FALSE(model->isSigningIn());

    // A completed sign-in wipes the failures and starts the third run without another request from
    // the user.
    model->signInFinished();
    EXPECT_TRUE(model->failures().empty());
    EXPECT_EQ(downloader->calls.size(), 3u);
    EXPECT_TRUE(model->isDownloading());
}

TEST_F(PasteModelTest, ANewRunReplacesTheOldAndKeepsCounting)
{
    open({});
    // The repeated "a" is one download, however many items show it.
    model->paste(pasteHTML({"a", "b", "a"}), 0, 0);
    ASSERT_EQ(downloader->calls.size(), 1u);
    EXPECT_EQ(downloader->calls[0]->ids(), (QStringList{"a", "b"})); // one job per id
    saveFile("a");
    downloader->calls[0]->onEvent("a", MiroAssetEvent::saved());
    downloader->calls[0]->onEvent("b", MiroAssetEvent::progress(0.4));

    // The new run takes over what the old one left: "b" joins "c" and "d", while the saved "a"
    // still counts, so the total is 1 + 3 = 4. The 0.4 reached by "b" is carried over so its bar
    // does not jump back.
    model->paste(pasteHTML({"c", "d"}), 500, 0);
    ASSERT_EQ(downloader->calls.size(), 2u);
    EXPECT_TRUE(downloader->calls[0]->cancellation->isCancelled());
    EXPECT_EQ(downloader->calls[1]->ids(), (QStringList{"b", "c", "d"}));
    EXPECT_EQ(model->savedCount(), 1);
    EXPECT_EQ(model->totalCount(), 4);
    EXPECT_DOUBLE_EQ(model->imageProgress().at("b"), 0.4);

    downloader->finish(0, result({{"b", "cancelled"}})); // the replaced run's result is dropped
    EXPECT_TRUE(model->isDownloading());
    EXPECT_TRUE(model->failures().empty());

    // A paste without images restarts over what is outstanding.
    model->paste(pasteHTML({}), 0, 0);
    EXPECT_EQ(downloader->calls.size(), 3u);
    EXPECT_EQ(model->totalCount(), 4);
}

TEST_F(PasteModelTest, PasteErrorAndNothingOutstandingStartNothing)
{
    open({});
    EXPECT_FALSE(model->paste("<p>plain text</p>", 0, 0));
    ASSERT_TRUE(model->pasteError());
    EXPECT_TRUE(model->pasteError()->startsWith("Could not paste from Miro: "));
    // The message has to hold a reason beyond its fixed opening.
    EXPECT_GT(model->pasteError()->size(), QString("Could not paste from Miro: ").size());
    EXPECT_TRUE(model->showsBanner());
    EXPECT_TRUE(document->board().items.empty());

    // Valid Miro data without images is a successful paste: it clears the earlier error and has
    // nothing to download.
    EXPECT_TRUE(model->paste(pasteHTML({}), 0, 0));
    EXPECT_FALSE(model->pasteError());
    EXPECT_TRUE(downloader->calls.empty());
    EXPECT_FALSE(model->isDownloading());

    // Without an assets folder there is nowhere to save pictures, so the paste itself is refused.
    MiroPasteViewModel noFolder(*document, std::nullopt, downloader);
    EXPECT_FALSE(noFolder.canPaste());
    EXPECT_FALSE(noFolder.paste(pasteHTML({"x"}), 0, 0));
}

TEST_F(PasteModelTest, CancelAndClosingTheBoardStopTheRun)
{
    open({imageItem(1, "a")});
    model->resumeMissingImages();
    // Stops the run but not the need: "a" stays outstanding and can be resumed below.
    model->cancel();
    EXPECT_TRUE(downloader->calls[0]->cancellation->isCancelled());
    EXPECT_FALSE(model->isDownloading());
    EXPECT_TRUE(model->imageProgress().empty());
    EXPECT_EQ(model->outstanding().size(), 1u);
    // The cancelled run's result comes too late to record a failure.
    downloader->finish(0, result({{"a", "x"}}));
    EXPECT_TRUE(model->failures().empty());

    model->resumeMissingImages();
    // Held here so the call's callbacks can still be invoked once the model is gone.
    const auto call = downloader->calls[1];
    model.reset(); // the board closed
    EXPECT_TRUE(call->cancellation->isCancelled());
    call->onEvent("a", MiroAssetEvent::saved()); // a late event reaches nothing
    // The end of the run must be as harmless to the destroyed model as the event before it.
    downloader->finish(1, result());
}

TEST_F(PasteModelTest, FactoryMakesAModelOverTheDownloader)
{
    open({imageItem(1, "a")});
    const BoardPasteModelFactory factory = makeMiroPasteModelFactory(downloader);
    std::unique_ptr<BoardPasteModel> made = factory(*document, dir.file("assets"));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->canPaste());
    made->resumeMissingImages();
    // The fixture's own model shares this downloader but was never resumed, so the one call
    // belongs to the model the factory made.
    EXPECT_EQ(downloader->calls.size(), 1u);
}

TEST_F(PasteModelTest, WhileOnePictureArrivesTheOthersInViewKeepTheirProgress)
{
    // Over the loopback service: the pictures' unfinished files lie in the
    // folder while the index is rebuilt for the one that arrived.
    FakeMiroServer server;
    serveMetadataAndImages(server);
    FakeAnswer slow = FakeAnswer::ok(pngBytes(64), "image/png");
    // Ten pieces 60 ms apart keep the slow pictures under way for about half a second, long enough
    // for "fast" to arrive first.
    slow.pieces = 10;
    slow.pieceIntervalMs = 60;
    for (const char* id : {"slow1", "slow2"})
        server.answer(QStringLiteral("/img/") + id, {slow});
    auto real = std::make_shared<MiroAssetDownloader>(fakeTransport(server),
                                                      std::make_shared<FixedSession>(QStringLiteral("sid=1")),
                                                      MiroAssetDownloader::Delays{}, fakeService(server));
    Board board;
    board.sourceBoardID = QStringLiteral("board1");
    board.items = {imageItem(1, "fast"), imageItem(2, "slow1"), imageItem(3, "slow2")};
    // Set up by hand because open() would build the model over the scripted downloader.
    document = std::make_unique<BoardDocument>(board, std::nullopt, [](const Board&) {});
    model = std::make_unique<MiroPasteViewModel>(*document, dir.file("assets"), real);
    model->resumeMissingImages();

    std::optional<AssetStore> assetsWhenFastArrived;
    std::optional<BoardPasteModel::ImageProgress> progressWhenFastArrived;
    QObject::connect(model.get(), &MiroPasteViewModel::savedCountChanged, model.get(), [&] {
        // Only the first save is captured; later ones would overwrite the moment at which the slow
        // pictures were still unfinished.
        if (!assetsWhenFastArrived) {
            assetsWhenFastArrived = model->assets();
            progressWhenFastArrived = model->imageProgress();
        }
    });
    ASSERT_TRUE(waitUntil([&] { return !model->isDownloading(); }));
    // Guards the dereferences below in case no save was ever signalled.
    ASSERT_TRUE(assetsWhenFastArrived);
    EXPECT_TRUE(assetsWhenFastArrived->file("fast"));
    for (const char* id : {"slow1", "slow2"}) {
        EXPECT_FALSE(assetsWhenFastArrived->file(id)) << id << ": an unfinished file is no picture";
        EXPECT_TRUE(progressWhenFastArrived->count(id)) << id << " keeps its progress bar";
    }
    // In the end all three pictures are saved and indexed, the slow ones included.
    EXPECT_EQ(model->savedCount(), 3);
    for (const char* id : {"fast", "slow1", "slow2"})
        EXPECT_TRUE(model->assets().file(id)) << id;
}

} // namespace
