/*
 * Checks how a host value is turned into a canvas view and how later changes to the host reach
 * that same view. A test fills in the host, makes the view once, then alters fields and calls
 * update(), which must do only the work the change calls for: nothing, one render pass, fresh
 * decoding or loading another document. In the other direction, statistics travel from a render
 * pass to the controller one turn of the event loop later. The tests therefore count passes and
 * signals and run events at chosen points.
 */
#include "ui/Canvas/BoardCanvasHost.h"

#include "ui/Canvas/CanvasFixtureBoard.h"
#include "ui/Canvas/CanvasTestSupport.h"

#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/BoardWindow/Paste/MiroPasting.h"
#include "ui/Canvas/Layers/DownloadProgressLayer.h"
#include "ui/Canvas/CanvasRenderer.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace zuvo::canvastest {
namespace {

// Refuses to paste; what matters is its address, which the view must receive from the host.
class NoPaste : public MiroPasting {
public:
    bool canPaste() const override { return false; }
    bool paste(const QString&, double, double) override { return false; }
};

// The item is centred on 0, 0 with sides of 100, so it covers -50 to 50 both ways. The test that
// swaps documents expects the view to fit exactly that area.
std::unique_ptr<BoardDocument> singleShapeDocument(std::int64_t id)
{
    Board board;
    board.items.push_back(canvasItem(id, QStringLiteral("shape"), 0, 0, 100, 100));
    return std::make_unique<BoardDocument>(std::move(board), std::nullopt, BoardDocument::Writer{});
}

class BoardCanvasHostTest : public ::testing::Test {
protected:
    // Hands the fixture's parts to the host and takes ownership of the view that the host makes.
    // The size is set before the first render, so that pass already works with 1400 by 900.
    BoardCanvasView& makeView()
    {
        host.document = fixture.document.get();
        host.assets = fixture.assets;
        host.controller = &controller;
        host.miroPaste = &paste;
        view.reset(host.makeView());
        view->resize(1400, 900);
        view->render();
        return *view;
    }

    FixtureBundle fixture;
    CanvasController controller;
    NoPaste paste;
    BoardCanvasHost host;
    // Declared last and so destroyed first, while the host, the controller and the document it was
    // made with still exist.
    std::unique_ptr<BoardCanvasView> view;
};

TEST_F(BoardCanvasHostTest, MakingTheViewLinksItWithTheControllerAndLoadsTheDocument)
{
    BoardCanvasView& canvas = makeView();
    EXPECT_EQ(controller.view(), &canvas);
    EXPECT_EQ(canvas.controller(), &controller);
    EXPECT_EQ(canvas.pasteState().miro, &paste);
    EXPECT_EQ(canvas.document(), fixture.document.get());
    EXPECT_EQ(host.coordinator->loadedDocument, fixture.document.get());
    EXPECT_FALSE(canvas.renderer().itemLayers().empty());

    // The reference to the view is dead from here on; only the controller may be asked.
    view.reset();
    EXPECT_EQ(controller.view(), nullptr); // the links are weak both ways
}

TEST_F(BoardCanvasHostTest, StatisticsReachTheControllerOneTurnLater)
{
    BoardCanvasView& canvas = makeView();
    EXPECT_EQ(controller.stats(), CanvasStats{}); // not inside the render pass
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.stats(), canvas.stats());

    // The spy is attached after the first statistics have arrived, so it counts only what later
    // passes bring.
    QSignalSpy spy(&controller, &CanvasController::statsChanged);
    canvas.render();
    canvas.render();
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0); // equal statistics change nothing

    // Doubling the zoom makes the statistics differ. The signal must still wait until events are
    // run, and must then come just once.
    canvas.setViewport({canvas.viewport().origin, canvas.viewport().zoom * 2});
    canvas.render();
    EXPECT_EQ(spy.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(controller.stats().zoom, canvas.viewport().zoom);
}

TEST(BoardCanvasHost, StatisticsForAControllerThatIsGoneAreDropped)
{
    FixtureBundle fixture;
    auto controller = std::make_unique<CanvasController>();
    BoardCanvasHost host;
    host.document = fixture.document.get();
    host.controller = controller.get();
    std::unique_ptr<BoardCanvasView> view(host.makeView());
    view->resize(800, 600);
    view->render();
    // The controller goes while the statistics of the first pass are still waiting to be
    // delivered, so the delivery has to notice that. The second render then runs with no
    // controller at all.
    controller.reset();
    QCoreApplication::processEvents(); // nothing to deliver to
    view->render();
    SUCCEED();
}

TEST_F(BoardCanvasHostTest, AnUnchangedHostDoesNotRender)
{
    BoardCanvasView& canvas = makeView();
    // The number of passes is the measure here: an update with nothing changed must neither render
    // nor move the viewport.
    const auto passes = canvas.renderer().renderPassCount();
    const Viewport viewport = canvas.viewport();
    host.update(canvas);
    host.update(canvas);
    EXPECT_EQ(canvas.renderer().renderPassCount(), passes);
    EXPECT_EQ(canvas.viewport(), viewport);
}

TEST_F(BoardCanvasHostTest, ProgressRendersOnceAndMovesTheBar)
{
    BoardCanvasView& canvas = makeView();
    const auto passes = canvas.renderer().renderPassCount();
    // Progress is keyed by the name of the asset, which ties it to the layer of the missing photo.
    // The update renders by itself, exactly once.
    host.imageProgress = {{QStringLiteral("missing1"), 0.25}};
    host.update(canvas);
    EXPECT_EQ(canvas.renderer().renderPassCount(), passes + 1);
    // The reference is kept across the second update, so the same layer and bar must be reused and
    // only the width of the fill may change.
    const ItemLayer& layer = *canvas.renderer().itemLayers().at(ids::missingPhoto);
    ASSERT_NE(layer.progressBar, nullptr);
    const double quarter = layer.progressBar->fill->bounds.width();

    host.imageProgress = {{QStringLiteral("missing1"), 0.75}};
    host.update(canvas);
    EXPECT_EQ(canvas.renderer().renderPassCount(), passes + 2);
    // Progress went from 0.25 to 0.75, so the fill must be three times as wide.
    EXPECT_DOUBLE_EQ(layer.progressBar->fill->bounds.width(), 3 * quarter);
    // A picture that is still being downloaded goes on counting as missing.
    EXPECT_EQ(canvas.stats().missingImages, 1);
}

TEST_F(BoardCanvasHostTest, NewAssetFilesShowDownloadedAndRetryUnreadablePictures)
{
    // The missing picture first arrives broken, then as a good file.
    const QString assets = fixture.bundle + QStringLiteral("/assets/");
    QFile broken(assets + QStringLiteral("missing1.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("broken");
    broken.close();

    BoardCanvasView& canvas = makeView();
    ASSERT_TRUE(waitForDecodes(canvas));
    // Handing over a new store for the same folder is what makes the view look at the files again.
    host.assets = AssetStore(assets);
    host.update(canvas);
    // Decoding ends outside the render pass, so each round waits for it and then renders, to bring
    // the result into the layers and the statistics.
    ASSERT_TRUE(waitForDecodes(canvas));
    canvas.render();
    EXPECT_EQ(canvas.renderer().imageCache().entry(QStringLiteral("missing1"))->state,
              BoardImageCache::Entry::State::unreadable);
    EXPECT_EQ(canvas.stats().missingImages, 1);

    // The good file has another ending, so the broken one is removed to leave a single file under
    // that name.
    QFile::remove(assets + QStringLiteral("missing1.png"));
    ASSERT_TRUE(uprightPhoto(80, 60).save(assets + QStringLiteral("missing1.jpg")));
    // Kept to tell a refreshed picture from a reloaded document, since loading would fit the
    // viewport anew.
    const Viewport viewport = canvas.viewport();
    host.assets = AssetStore(assets);
    host.update(canvas);
    ASSERT_TRUE(waitForDecodes(canvas));
    canvas.render();
    EXPECT_TRUE(canvas.renderer().imageCache().entry(QStringLiteral("missing1"))->isReady());
    EXPECT_FALSE(canvas.renderer().itemLayers().at(ids::missingPhoto)->content.isPlaceholder);
    EXPECT_EQ(canvas.stats().missingImages, 0);
    EXPECT_EQ(canvas.viewport(), viewport); // no reload
}

TEST_F(BoardCanvasHostTest, AnotherDocumentLoadsIntoTheSameView)
{
    BoardCanvasView& canvas = makeView();
    // Moves the view well away from a fitted viewport, so that the fit found after the update can
    // only come from loading the other document.
    canvas.setViewport({{5, 5}, 4});
    auto other = singleShapeDocument(900);
    host.document = other.get();
    host.assets = {};
    host.update(canvas);
    EXPECT_EQ(view.get(), &canvas);
    EXPECT_EQ(canvas.document(), other.get());
    EXPECT_EQ(host.coordinator->loadedDocument, other.get());
    EXPECT_EQ(canvas.renderer().itemLayers().size(), 1u);
    EXPECT_EQ(canvas.viewport(), Viewport::fit(Rect(-50, -50, 100, 100), Size{1400, 900}, 48));
    // The pictures of the former document must not stay in the cache of the reused view.
    EXPECT_EQ(canvas.renderer().imageCache().entryCount(), 0u);
    EXPECT_EQ(controller.view(), &canvas);
}

TEST_F(BoardCanvasHostTest, AnInactiveHostHidesTheCanvasAndAnActiveOneShowsIt)
{
    QWidget window;
    window.resize(1400, 900);
    BoardCanvasView& canvas = makeView();
    // The window now counts as an owner as well and would delete the view with itself. Nothing may
    // return from the test before the parent is taken away at its end, so the checks in between
    // are ones that carry on after a failure.
    canvas.setParent(&window);
    window.show();
    canvas.show();
    canvas.setFocus();
    QCoreApplication::processEvents();

    host.isActive = false;
    host.update(canvas);
    EXPECT_TRUE(canvas.isHidden());
    // The window is asked for its own focus widget, which does not depend on the window being
    // active.
    EXPECT_NE(window.focusWidget(), &canvas);

    const auto passes = canvas.renderer().renderPassCount();
    host.isActive = true;
    host.update(canvas);
    EXPECT_FALSE(canvas.isHidden());
    // Showing the canvas may cause more than one pass, so the test asks only for an increase.
    EXPECT_GT(canvas.renderer().renderPassCount(), passes);
    // The canvas had the focus before it was hidden, and it has it again without the test setting
    // it.
    EXPECT_EQ(window.focusWidget(), &canvas);
    canvas.setParent(nullptr); // the fixture owns the view
}

} // namespace
} // namespace zuvo::canvastest
