/*
 * Checks which source a canvas paste takes, the board's own copy or Miro HTML on the system
 * clipboard, and what swapping the asset store does to pictures already shown. The kernel tests
 * pass plain values to the decision functions; the canvas tests run a real view over a document,
 * with a paste model that records its calls. The order of steps carries meaning there: a clipboard
 * write after copyNote() makes the internal copy stale, while one before it leaves the copy fresh.
 * The clipboard is shared by the whole process, so what one test puts there is still there for the
 * next.
 */
#include "ui/Canvas/CanvasPaste.h"
#include "ui/Canvas/ClipboardChangeCounter.h"

#include "CanvasEditingSupport.h"
#include "CanvasTestSupport.h"
#include "support/MiroClipboardFixture.h"
#include "support/TempDir.h"

#include "core/BoardWindow/Paste/MiroPasting.h"
#include "core/Model/Error.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/Layers/ItemLayer.h"
#include "ui/Canvas/CanvasRenderer.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using namespace editingtest;
using Action = CanvasPaste::Action;
using Content = CanvasPaste::MiroContent;

TEST(CanvasPasteKernel, ChoosesAFreshInternalCopyThenMiroContentThenAnyInternalCopy)
{
    struct Case {
        bool hasCopy, fresh, canPasteMiro;
        Content miro;
        Action expected;
    };
    // Read as a priority list: a fresh copy wins over everything, even content that is too large.
    // Without one, usable Miro content is pasted and oversized content refused, and a stale copy
    // is the fallback when there is no Miro content or no means to paste it. The last row shows
    // that the fresh flag counts for nothing when no copy exists.
    const Case cases[] = {
        {true, true, true, Content::pasteable, Action::internalCopy},
        {true, false, true, Content::pasteable, Action::miro},
        {false, false, true, Content::pasteable, Action::miro},
        {true, false, false, Content::pasteable, Action::internalCopy}, // no downloader or folder
        {true, false, true, Content::none, Action::internalCopy},       // text copied elsewhere
        {false, false, true, Content::none, Action::nothing},
        {true, false, true, Content::tooLarge, Action::refuseMiro},
        {false, false, true, Content::tooLarge, Action::refuseMiro},
        {true, true, true, Content::tooLarge, Action::internalCopy},
        {false, true, false, Content::none, Action::nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanvasPaste::choose({c.hasCopy, c.fresh, c.canPasteMiro, c.miro}), c.expected)
            << c.hasCopy << c.fresh << c.canPasteMiro << int(c.miro);
}

TEST(CanvasPasteKernel, ClassifiesClipboardHTMLByTheMiroMarkerAndItsLength)
{
    const QString miro = QStringLiteral("<span data-meta=\"<--(miro-data-v1)abc(/miro-data-v1)-->\"></span>");
    const QString other = QStringLiteral("<p>Hello</p>");
    // A null pointer stands for a clipboard without HTML and gives the same answer as HTML without
    // the marker.
    EXPECT_EQ(CanvasPaste::classify(nullptr), Content::none);
    EXPECT_EQ(CanvasPaste::classify(&other), Content::none);
    EXPECT_EQ(CanvasPaste::classify(&miro), Content::pasteable);
    // The limit is inclusive: HTML exactly as long as the limit passes, and one character over it
    // is too large.
    EXPECT_EQ(CanvasPaste::classify(&miro, miro.size()), Content::pasteable);
    EXPECT_EQ(CanvasPaste::classify(&miro, miro.size() - 1), Content::tooLarge);
}

TEST(CanvasPasteKernel, TargetsTheCentreOfTheVisibleWorldRectangle)
{
    // Half the view size is divided by the zoom and added to the origin: 100 + 400 / 2 = 300 and
    // -50 + 300 / 2 = 100.
    const Point target = CanvasPaste::target(CanvasViewMapping{Viewport{{100, -50}, 2}, Size{800, 600}});
    EXPECT_EQ(target, (Point{300, 100}));
}

TEST(ClipboardChangeCounter, CountsEveryChangeOfTheClipboard)
{
    // The counter is compared with its own earlier value, as earlier tests in the same process may
    // already have changed the clipboard.
    const int before = ClipboardChangeCounter::changeCount();
    QGuiApplication::clipboard()->setText(QStringLiteral("one"));
    QGuiApplication::clipboard()->setText(QStringLiteral("two"));
    EXPECT_EQ(ClipboardChangeCounter::changeCount(), before + 2);
    // Reading changes nothing.
    (void)QGuiApplication::clipboard()->text();
    EXPECT_EQ(ClipboardChangeCounter::changeCount(), before + 2);
}

// ---- On the canvas

// The paste model of a board, as the Miro connection behaves: it pastes
// through the document and keeps the error of a failed paste.
class FakeMiroPaste final : public MiroPasting {
public:
    explicit FakeMiroPaste(BoardDocument& document) : document_(document) {}

    bool canPaste() const override { return canPasteNow; }
    bool paste(const QString& html, double x, double y) override
    {
        // Recorded before the check for canPasteNow, so an empty list proves that the view never
        // asked, not merely that a paste was turned down.
        calls.push_back({html.size(), Point{x, y}});
        if (!canPasteNow)
            return false;
        try {
            document_.pasteMiro(html, x, y);
        } catch (const Error& error) {
            pasteError = QStringLiteral("Could not paste from Miro: ") + error.description();
            return false;
        }
        // A successful paste clears the error of an earlier failed one.
        pasteError.reset();
        return true;
    }

    struct Call {
        qsizetype length;
        Point at;
    };
    bool canPasteNow = true;
    std::vector<Call> calls;
    std::optional<QString> pasteError;

private:
    BoardDocument& document_;
};

// JSON for a single 100 × 100 sticker at the given offset. QByteArray::number keeps six
// significant digits by default, so longer coordinates would be rounded.
QByteArray noteWidget(double x, double y)
{
    return QByteArray(R"([{"id":7,"widgetData":{"type":"sticker","json":{"_position":{"schema":"canvasOffsetPx",)"
                      R"("offsetPx":{"x":)")
           + QByteArray::number(x) + R"(,"y":)" + QByteArray::number(y) + R"(}},"size":{"width":100,"height":100}}}}])";
}

void putHTML(const QString& html)
{
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    auto* data = new QMimeData;
    data->setHtml(html);
    data->setText(QStringLiteral("copied"));
    QGuiApplication::clipboard()->setMimeData(data);
}

struct PasteCanvas {
    explicit PasteCanvas(std::vector<BoardItem> items) : doc(board(std::move(items))), miro(*doc)
    {
        view.resize(800, 600);
        view.load(doc.get(), AssetStore());
        view.setViewport(Viewport{{0, 0}, 1});
        view.pasteState().miro = &miro;
        // A refusal by the view lands in the same field as an error from the paste model, so tests
        // look in one place for both. The lambda and the pointer above refer to this object, which
        // therefore must stay where it was built.
        view.onPasteRefused = [this](const QString& message) { miro.pasteError = message; };
        view.render();
    }
    // Copies item 1 on the canvas.
    void copyNote()
    {
        doc->setSelection({1});
        doc->copySelection();
        // Comes after the copy: clipboard changes from here on are what make it stale.
        view.noteInternalCopy();
    }
    std::size_t count() { return doc->board().items.size(); }

    // The order of these members matters: miro is built from *doc, and the view, which holds
    // pointers to both, is destroyed first.
    RecordingDocument doc;
    FakeMiroPaste miro;
    BoardCanvasView view;
};

std::vector<BoardItem> oneNote() { return {canvasItem(1, QStringLiteral("sticker"), 100, 100)}; }

TEST(CanvasPaste, AFreshInternalCopyLandsOffsetAndSelectedEvenOverMiroContent)
{
    // Put on the clipboard before the copy is made, so the copy is the newer of the two.
    putHTML(test::miroClipboardHTML(test::miroPayload(noteWidget(0, 0))));
    PasteCanvas c(oneNote());
    c.copyNote();
    c.view.paste();
    c.view.paste();
    ASSERT_EQ(c.count(), 3u);
    // Both pastes land 24 units from the original at (100, 100); the second does not step further
    // from the first. The selection moves on to the latest paste.
    for (const std::int64_t id : {2, 3})
        EXPECT_EQ(c.doc->layout().layouts.at(id).center, (Point{124, 124})) << id;
    EXPECT_EQ(c.doc->selection(), (IDSet{3}));
    EXPECT_TRUE(c.miro.calls.empty());
}

TEST(CanvasPaste, AfterACopyElsewhereMiroContentIsPastedAtTheCentreOfTheView)
{
    PasteCanvas c(oneNote());
    c.copyNote();
    c.view.setViewport(Viewport{{100, 100}, 2});
    putHTML(test::miroClipboardHTML(test::miroPayload(noteWidget(0, 0))));
    ASSERT_TRUE(c.view.miroClipboardHTML().has_value());
    c.view.paste();
    ASSERT_EQ(c.miro.calls.size(), 1u);
    // The view's centre at this viewport: 100 + 400 / 2 = 300 and 100 + 300 / 2 = 250. The new
    // note is centred there, whatever offset its payload carries.
    EXPECT_EQ(c.miro.calls[0].at, (Point{300, 250}));
    ASSERT_EQ(c.count(), 2u);
    EXPECT_EQ(c.doc->layout().layouts.at(2).center, (Point{300, 250}));
    EXPECT_FALSE(c.miro.pasteError.has_value());
}

TEST(CanvasPaste, WithoutMiroContentOrAPasteModelTheInternalCopyIsPastedAnyway)
{
    PasteCanvas c(oneNote());
    c.copyNote();
    QGuiApplication::clipboard()->setText(QStringLiteral("plain text from elsewhere"));
    EXPECT_FALSE(c.view.miroClipboardHTML().has_value());
    c.view.paste();
    EXPECT_EQ(c.count(), 2u);

    putHTML(test::miroClipboardHTML(test::miroPayload(noteWidget(0, 0))));
    c.miro.canPasteNow = false; // no downloader or no assets folder
    // The view offers no Miro HTML when the model cannot paste, although the clipboard holds it,
    // so the stale copy is used and the model is not called.
    EXPECT_FALSE(c.view.miroClipboardHTML().has_value());
    c.view.paste();
    EXPECT_EQ(c.count(), 3u);
    EXPECT_TRUE(c.miro.calls.empty());

    // With neither, nothing happens.
    PasteCanvas empty({});
    empty.miro.canPasteNow = false;
    empty.view.paste();
    EXPECT_EQ(empty.count(), 0u);
}

TEST(CanvasPaste, TheFirstContentPastedIntoAnEmptyBoardIsFitted)
{
    PasteCanvas c({});
    putHTML(test::miroClipboardHTML(test::miroPayload(noteWidget(5000, 5000))));
    c.view.paste();
    ASSERT_EQ(c.count(), 1u);
    // The note is checked in view coordinates, since fitting moves the viewport: its centre must
    // be at (400, 300), the middle of the 800 × 600 view. A 100 unit note leaves room to zoom in
    // beyond 1.
    const Point centre = c.view.mapping().worldToView(c.doc->layout().layouts.begin()->second.center);
    EXPECT_NEAR(centre.x, 400, 1e-6);
    EXPECT_NEAR(centre.y, 300, 1e-6);
    EXPECT_GT(c.view.viewport().zoom, 1);
}

TEST(CanvasPaste, MalformedMiroContentIsRefusedWithThePasteModelsError)
{
    // Each case contains the marker text, so it counts as Miro content and reaches the paste
    // model, where it fails.
    const QString cases[] = {
        QStringLiteral("<span>miro-data-v1 but no block</span>"),
        QStringLiteral("<span>(miro-data-v1)not base64!(/miro-data-v1)</span>"),
        test::miroClipboardHTML("not json at all"),
        test::miroClipboardHTML(R"({"version":3,"data":{"objects":[]}})"),
    };
    for (const QString& html : cases) {
        PasteCanvas c(oneNote());
        c.copyNote();
        const Board before = c.doc->board();
        putHTML(html);
        c.view.paste();
        // An internal copy is available here, but a failed Miro paste does not fall back to it:
        // the board stays equal and no undo step is added.
        EXPECT_EQ(c.doc->board(), before) << html.toStdString();
        EXPECT_TRUE(c.doc->history().undoStack.empty());
        ASSERT_TRUE(c.miro.pasteError.has_value()) << html.toStdString();
        EXPECT_TRUE(c.miro.pasteError->startsWith(QStringLiteral("Could not paste from Miro: ")));
    }
}

TEST(CanvasPaste, HugeMiroContentIsRefusedUnread)
{
    PasteCanvas c(oneNote());
    c.copyNote();
    QString huge = test::miroClipboardHTML(test::miroPayload(noteWidget(0, 0)));
    // The padding alone is as long as the limit, so together with the real content in front of it
    // the HTML is over.
    huge.append(QString(CanvasPaste::maximumHTMLLength, QLatin1Char(' ')));
    putHTML(huge);
    huge.clear();
    EXPECT_FALSE(c.view.miroClipboardHTML().has_value());
    c.view.paste();
    EXPECT_TRUE(c.miro.calls.empty());
    EXPECT_EQ(c.count(), 1u);
    // The message comes through onPasteRefused, as the model was not called.
    EXPECT_EQ(c.miro.pasteError, CanvasPaste::tooLargeMessage());
    // Keeps the huge text from staying on the shared clipboard for later tests.
    QGuiApplication::clipboard()->clear();
}

// ---- Asset swap

TEST(CanvasAssetSwap, AnEqualIndexChangesNothingAndANewFileIsTriedAgain)
{
    const test::TempDir bundle;
    bundle.write(QStringLiteral("assets/r1.png"), "not a picture");
    BoardItem photo = canvasItem(1, QStringLiteral("image"), 100, 100, 100, 100);
    photo.image = ImageResource{QStringLiteral("r1"), QStringLiteral("b"), std::nullopt, 10, 10};
    // The writer does nothing and the autosave timer is a manual one, so the document writes no
    // board into the bundle.
    BoardDocument doc(
        board({photo}), bundle.path(), [](const Board&) {}, std::make_unique<ManualAutosaveTimer>());
    BoardCanvasView view;
    view.resize(400, 300);
    const QString assets = bundle.file(QStringLiteral("assets"));
    view.load(&doc, AssetStore(assets));
    // A picture still decoding is not counted as missing, so the decode has to fail before the
    // count below means anything.
    ASSERT_TRUE(canvastest::waitForDecodes(view));
    view.render();
    EXPECT_EQ(view.stats().missingImages, 1); // unreadable

    const std::uint64_t passes = view.renderer().renderPassCount();
    view.setAssets(AssetStore(assets));
    // The second store was read from the same unchanged folder, so it equals the first and causes
    // no render pass.
    EXPECT_EQ(view.renderer().renderPassCount(), passes);

    // The download replaces the broken file with a picture of another type.
    QFile::remove(bundle.file(QStringLiteral("assets/r1.png")));
    // The picture is saved under the same id with another extension. A store built from the folder
    // now differs from the one in use, which makes setAssets run a pass by itself and try the id
    // again despite the earlier failure.
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(bundle.file(QStringLiteral("assets/r1.jpg"))));
    view.setAssets(AssetStore(assets));
    EXPECT_GT(view.renderer().renderPassCount(), passes);
    ASSERT_TRUE(canvastest::waitForDecodes(view));
    view.render();
    EXPECT_EQ(view.stats().missingImages, 0);
    EXPECT_FALSE(view.renderer().itemLayers().at(1)->content.image.isNull());
}

} // namespace
} // namespace zuvo
