// The board editor: what it shows for each viewer state, the parts it floats
// over the canvas and where, and how it keeps find and the overview in step.
#include "ui/BoardWindow/Editor/BoardEditorView.h"

#include "EditorFixture.h"
#include "core/BoardWindow/Canvas/CanvasController.h"
#include "ui/BoardWindow/Tools/CanvasToolRail.h"
#include "ui/BoardWindow/TitleBar/BoardTitleBar.h"
#include "ui/BoardWindow/TitleBar/SaveStatusView.h"
#include "ui/BoardWindow/Overview/BoardOverviewView.h"
#include "ui/BoardWindow/Overview/BoardTableView.h"
#include "ui/BoardWindow/Tools/CanvasZoomBar.h"
#include "ui/Style/FloatingPanel.h"
#include "ui/Canvas/TextEditing/TextFormatState.h"

#include "core/Model/JSON/BoardCodec.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/TextEditing/ItemTextEditor.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>

using namespace zuvo;
using namespace zuvo::bwtest;

namespace {

// Tests bring the library to the state they want and only then build the editor, so its
// constructor meets that state. The editor is declared last and therefore destroyed first, while
// the library it works on still exists.
class EditorTest : public ::testing::Test {
protected:
    // The fatal check ends this helper and not the calling test, though the failure still counts.
    void openFixture()
    {
        id = fixture.addFixtureBoard();
        fixture.library->open(id);
        ASSERT_EQ(fixture.library->openBoardID(), id);
    }
    // Replaces any editor made before. The new one is built before the old one is deleted, so a
    // test that must not have two at once resets the member first.
    BoardEditorView& makeEditor(QSize size = {1400, 900})
    {
        editor = std::make_unique<BoardEditorView>(*fixture.library);
        editor->resize(size);
        editor->show();
        // Lets the events that follow from showing and resizing run, so callers can read geometry
        // straight away.
        QApplication::processEvents();
        return *editor;
    }
    LibraryFixture fixture;
    QUuid id;
    std::unique_ptr<BoardEditorView> editor;
};

} // namespace

TEST_F(EditorTest, IdleShowsOpeningAndNoCanvasParts)
{
    BoardEditorView& view = makeEditor();
    EXPECT_FALSE(view.statusView()->isHidden());
    EXPECT_EQ(view.statusTitle()->text(), QString::fromUtf8("Opening…"));
    // Parts that need a board are null here, not merely hidden, while the zoom bar exists from the
    // start and stays visible.
    EXPECT_EQ(view.canvas(), nullptr);
    EXPECT_EQ(view.toolRail(), nullptr);
    EXPECT_EQ(view.shareBar(), nullptr);
    EXPECT_EQ(view.viewSwitcher(), nullptr);
    EXPECT_EQ(view.titleBar(), nullptr);
    // This accessor gives null as long as there is no canvas. With a board open it returns the
    // address of controller().
    EXPECT_EQ(view.canvasController(), nullptr);
    EXPECT_FALSE(view.zoomBar()->isHidden());
    EXPECT_EQ(view.windowTitleText(), QStringLiteral("Board"));
}

TEST_F(EditorTest, ALoadedBoardShowsTheCanvasAndItsBars)
{
    openFixture();
    BoardEditorView& view = makeEditor();
    ASSERT_NE(view.canvas(), nullptr);
    // The canvas takes the whole editor, and the bars float over it without taking room from it.
    EXPECT_EQ(view.canvas()->geometry(), view.rect());
    // Drawn once, at the size shown: not again when the show hands it its size.
    EXPECT_EQ(view.canvas()->renderer().renderPassCount(), 1u);
    EXPECT_EQ(view.canvas()->document()->board().title, QStringLiteral("Product plan"));
    EXPECT_EQ(view.canvasController(), &view.controller());
    EXPECT_TRUE(view.statusView()->isHidden());
    ASSERT_NE(view.titleBar(), nullptr);
    EXPECT_EQ(view.titleBar()->titleLabel()->text(), QStringLiteral("Product plan"));
    EXPECT_EQ(view.windowTitleText(), QStringLiteral("Product plan"));
    ASSERT_NE(view.shareBar(), nullptr);
    EXPECT_EQ(view.shareBar()->bundlePath(), *fixture.library->openBundleURL());
    ASSERT_NE(view.toolRail(), nullptr);
    EXPECT_FALSE(view.toolRail()->isHidden());
    EXPECT_TRUE(view.overview()->isHidden());
    // Insets with the sidebar shown: bars 8 from the top, rail 8 from the leading edge.
    EXPECT_EQ(view.titleBar()->panelGeometry().topLeft(), QPoint(8, 8));
    // QRect::right() is the last column inside the rectangle, hence the extra 1. In a view 1400
    // wide a gap of 8 puts it at 1391, leaving columns 1392 to 1399 free. The bottom edge works
    // the same way: 891 in a height of 900.
    EXPECT_EQ(view.shareBar()->panelGeometry().right(), view.width() - 8 - 1);
    EXPECT_EQ(view.shareBar()->panelGeometry().top(), 8);
    // The rail's widget is larger than what it shows by a transparent margin, which is added here
    // to reach the visible edge.
    EXPECT_EQ(view.toolRail()->geometry().left() + FloatingPanel::shadowMargin, 8);
    EXPECT_EQ(view.zoomBar()->panelGeometry().bottom(), view.height() - 8 - 1);
    EXPECT_EQ(view.zoomBar()->panelGeometry().right(), view.width() - 8 - 1);
    // The switcher sits between the two bars.
    const QRect switcher = view.viewSwitcher()->panelGeometry();
    EXPECT_GT(switcher.left(), view.titleBar()->panelGeometry().right());
    EXPECT_LT(switcher.right(), view.shareBar()->panelGeometry().left());
    EXPECT_FALSE(view.viewSwitcher()->isCompact());

    // The whole top row must end at 32, the title and share bars coming from 8. No events are
    // processed in between, so the new layout has to be in place when the call returns.
    view.setSidebarHidden(true);
    EXPECT_EQ(view.titleBar()->panelGeometry().top(), 32);
    EXPECT_EQ(view.shareBar()->panelGeometry().top(), 32);
    EXPECT_EQ(view.viewSwitcher()->panelGeometry().top(), 32);
}

TEST_F(EditorTest, AFailedOpenShowsWhy)
{
    id = fixture.addFixtureBoard();
    // Goes past the library straight to the viewer with a path where no bundle exists, which
    // brings about the failed state.
    fixture.library->viewer().open(fixture.dir.file("NoSuchBundle.zuvo"));
    ASSERT_TRUE(fixture.library->viewer().state().isFailed());
    BoardEditorView& view = makeEditor();
    EXPECT_EQ(view.statusTitle()->text(), QStringLiteral("Could Not Open Board"));
    EXPECT_EQ(view.statusMessage()->text(), fixture.library->viewer().state().message);
    // A QLabel guesses the format by default and would render a message that looks like HTML as
    // rich text, so the format has to be set.
    EXPECT_EQ(view.statusMessage()->textFormat(), Qt::PlainText);
    EXPECT_EQ(view.canvas(), nullptr);
    EXPECT_EQ(view.canvasController(), nullptr);
}

TEST_F(EditorTest, ClicksBesideTheFloatingPanelsReachTheCanvas)
{
    openFixture();
    BoardEditorView& view = makeEditor({1100, 720});
    BoardDocument& document = *view.canvas()->document();
    // The click goes where the window system's would: to the topmost widget
    // at the point, which beside a panel is the panel's own transparent edge.
    const auto clickWithNoteTool = [&](QWidget* panel, QPoint inEditor) {
        // Set anew for each click, so that every click starts with the same tool whatever the one
        // before left behind.
        view.controller().setTool(CanvasTool::sticker);
        QWidget* widget = view.childAt(inEditor);
        // childAt() gives the deepest child at the point, so the hit may be the panel itself or a
        // widget inside it.
        EXPECT_TRUE(widget == panel || panel->isAncestorOf(widget)) << "the panel's edge is not at the point";
        const std::size_t before = document.board().items.size();
        // QTest delivers the event straight to the widget it is given, so the point is mapped into
        // that widget's coordinates. A new note therefore shows that the panel passed the click on
        // to the canvas.
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->mapFrom(&view, inEditor));
        QApplication::processEvents();
        // Gives 1 when the canvas made a note and 0 when the panel kept the click.
        return document.board().items.size() - before;
    };
    // Just outside the visible panels, on their shadow margins or between the
    // rail's two panels: the canvas makes a note there.
    const QRect zoom = view.zoomBar()->panelGeometry();
    // This rectangle includes the rail's transparent margin, so its test point is taken inwards
    // from the edge, at right - 2. The points for the zoom and title bars step outwards from the
    // visible panel instead.
    const QRect rail = view.toolRail()->geometry();
    const QRect title = view.titleBar()->panelGeometry();
    EXPECT_EQ(clickWithNoteTool(view.zoomBar(), zoom.topLeft() + QPoint(-3, 10)), 1u) << "left of the zoom bar";
    EXPECT_EQ(clickWithNoteTool(view.zoomBar(), zoom.topLeft() + QPoint(10, -3)), 1u) << "above the zoom bar";
    EXPECT_EQ(clickWithNoteTool(view.toolRail(), QPoint(rail.right() - 2, rail.center().y())), 1u)
        << "right of the tool rail";
    EXPECT_EQ(clickWithNoteTool(view.titleBar(), title.bottomLeft() + QPoint(20, 4)), 1u) << "below the title bar";
    // On a panel itself (its padding, beside its buttons) the click stays with the panel.
    EXPECT_EQ(clickWithNoteTool(view.zoomBar(), QPoint(zoom.left() + 2, zoom.center().y())), 0u);
}

TEST_F(EditorTest, TableModeHidesTheRailFadesTheZoomBarAndClosesFind)
{
    openFixture();
    BoardEditorView& view = makeEditor();
    CanvasController& controller = view.controller();
    view.toolRail()->toolButton(CanvasTool::shape)->click();
    ASSERT_TRUE(view.toolRail()->showsShapes());
    // The tool is moved off select and the picker is then opened by hand, so table mode has both a
    // tool to reset and an open picker to close.
    controller.setTool(CanvasTool::frame);
    view.toolRail()->setShowsShapes(true);
    controller.presentFind(*view.canvas()->document());
    ASSERT_NE(view.findBar(), nullptr);
    EXPECT_EQ(view.findBar()->panelGeometry().top(), 60);

    controller.overview().setMode(BoardViewMode::table);
    QApplication::processEvents();
    EXPECT_TRUE(view.toolRail()->isHidden());
    EXPECT_TRUE(view.zoomBar()->isHidden());
    EXPECT_FALSE(view.zoomBar()->isEnabled());
    // The first check reads the controller's state, the second shows that the view has also
    // dropped its find bar.
    EXPECT_FALSE(controller.find().isPresented());
    EXPECT_EQ(view.findBar(), nullptr);
    EXPECT_EQ(controller.tool(), CanvasTool::select);
    ASSERT_FALSE(view.overview()->isHidden());
    EXPECT_EQ(view.overview()->currentPage(), view.overview()->table());
    EXPECT_EQ(view.overview()->geometry(), view.rect());
    // The overview spans the whole editor, top row included, so its contents start at 60 to stay
    // clear of the bars that remain there.
    EXPECT_EQ(view.overview()->contentsMargins().top(), 60);
    // Title bar, share bar and switcher stay.
    EXPECT_FALSE(view.titleBar()->isHidden());
    EXPECT_FALSE(view.shareBar()->isHidden());
    EXPECT_FALSE(view.viewSwitcher()->isHidden());

    // No events are processed after this switch, so the view has to bring its parts back during
    // the mode change itself.
    controller.overview().setMode(BoardViewMode::canvas);
    EXPECT_TRUE(view.overview()->isHidden());
    EXPECT_FALSE(view.toolRail()->isHidden());
    // The rail comes back with its shape picker closed.
    EXPECT_FALSE(view.toolRail()->showsShapes());
    EXPECT_TRUE(view.toolRail()->shapePicker()->isHidden());
    EXPECT_FALSE(view.zoomBar()->isHidden());
}

TEST_F(EditorTest, RevealingAnItemFromTheTableSelectsItOnTheCanvas)
{
    openFixture();
    BoardEditorView& view = makeEditor();
    // Starting in the table makes the mode check below meaningful: revealing the item must itself
    // lead back to the canvas. Item 6 is a note in the second frame, and it must be the only one
    // selected.
    view.controller().overview().setMode(BoardViewMode::table);
    view.revealItem(6);
    EXPECT_EQ(view.controller().overview().mode(), BoardViewMode::canvas);
    EXPECT_EQ(view.canvas()->document()->selection(), (IDSet{6}));
}

TEST_F(EditorTest, RenamingTheBoardMovesTheSwitcherClearOfTheLongerTitle)
{
    openFixture();
    BoardEditorView& view = makeEditor({1100, 720});
    const QRect before = view.viewSwitcher()->panelGeometry();
    // Renaming takes two steps: the draft is stored first, and the commit then applies it to the
    // board with this id.
    fixture.library->setRenameDraft(QStringLiteral("Quarterly planning board for the product and design teams"));
    fixture.library->commitRename(id);
    QApplication::processEvents();
    const QRect title = view.titleBar()->panelGeometry();
    // Guards the checks that follow. Had the title bar not grown, the switcher would have no
    // reason to move and the test would show nothing.
    EXPECT_GT(title.width(), 300);
    const QRect switcher = view.viewSwitcher()->panelGeometry();
    EXPECT_NE(switcher, before);
    EXPECT_GT(switcher.left(), title.right());
    EXPECT_LT(switcher.right(), view.shareBar()->panelGeometry().left());
}

TEST_F(EditorTest, NarrowWindowsUseTheCompactSwitcherAndFallBackInTheBottomBar)
{
    openFixture();
    BoardEditorView& view = makeEditor({1400, 900});
    // Only the format state is flipped and no text editor is opened, which is enough to bring up
    // the format bar.
    view.formatState().setEditing(true);
    // The numbers rise as room runs out. At 1400 wide, layout 1 centres the format bar; at 420,
    // layout 2 moves it to the leading edge; at 260, layout 3 stacks it above the zoom bar.
    EXPECT_EQ(view.bottomLayout(), 1);
    EXPECT_FALSE(view.formatBarPanel()->isHidden());
    const QRect format = view.formatBarPanel()->panelGeometry();
    // The tolerance absorbs integer rounding. A panel of even width centred exactly in 1400 has
    // its QRect centre at 699, since right() is the last column inside, while half the width is
    // 700.
    EXPECT_NEAR(format.center().x(), view.width() / 2, 2);

    view.resize(420, 700);
    QApplication::processEvents();
    EXPECT_TRUE(view.viewSwitcher()->isCompact());
    EXPECT_EQ(view.bottomLayout(), 2);
    EXPECT_EQ(view.formatBarPanel()->panelGeometry().left(), 8);

    view.resize(260, 700);
    QApplication::processEvents();
    EXPECT_EQ(view.bottomLayout(), 3);
    EXPECT_LT(view.formatBarPanel()->panelGeometry().bottom(), view.zoomBar()->panelGeometry().top());
    // Ending the edit must hide the bar at once, with no events processed first.
    view.formatState().setEditing(false);
    EXPECT_TRUE(view.formatBarPanel()->isHidden());
}

TEST_F(EditorTest, EditingRefreshesAnOpenFindAndANewBoardResetsToolFindAndOverview)
{
    openFixture();
    BoardEditorView& view = makeEditor();
    BoardDocument* document = view.canvas()->document();
    CanvasController& controller = view.controller();
    controller.presentFind(*document);
    controller.find().setQuery(QStringLiteral("board"));
    const auto before = controller.find().matches().size();
    ASSERT_GT(before, 0u);
    // The new text holds the query once more, so the count must rise by exactly one. No events run
    // between the insertion and the check, so find has to refresh while the item is being
    // inserted.
    ASSERT_TRUE(document->insertItem(withText(test::noteAt(99, 3000, 3000), "another board note")));
    EXPECT_EQ(controller.find().matches().size(), before + 1);

    // Grouping and tool are moved off the values expected after the switch, and find is still open
    // from above. That way the checks can tell a reset from something that never changed.
    controller.overview().setGrouping(KanbanGrouping::color);
    controller.setTool(CanvasTool::text);
    const QUuid other = fixture.addFixtureBoard(QStringLiteral("Second"));
    fixture.library->switchToBoard(other);
    QApplication::processEvents();
    EXPECT_EQ(fixture.library->openBoardID(), other);
    // The reference taken before the switch is still used here: the view keeps its controller from
    // board to board and resets it.
    EXPECT_EQ(controller.tool(), CanvasTool::select);
    EXPECT_FALSE(controller.find().isPresented());
    EXPECT_EQ(controller.overview().grouping(), KanbanGrouping::frame);
    // The canvas is fetched from the view again because the document pointer taken above belongs
    // to the first board and must not be used after the switch.
    ASSERT_NE(view.canvas(), nullptr);
    EXPECT_EQ(view.canvas()->document()->board().title, QStringLiteral("Second"));
    EXPECT_EQ(view.titleBar()->titleLabel()->text(), QStringLiteral("Second"));
    EXPECT_EQ(view.windowTitleText(), QStringLiteral("Second"));
    // The overview lists the new board.
    controller.overview().setMode(BoardViewMode::table);
    EXPECT_EQ(controller.overview().document(), view.canvas()->document());
    EXPECT_FALSE(controller.overview().rows().empty());
}

TEST_F(EditorTest, ClosingTheBoardRetiresTheBarsAndAPasteBannerComesFromTheFactory)
{
    int made = 0;
    // The factory is set on the class, not on one editor, so it has to be in place before the
    // editor with its open board is built. It receives the parent for the banner, which the check
    // below expects to be the editor.
    BoardEditorView::setPasteBannerFactory([&](BoardPasteModel&, QWidget* parent) {
        ++made;
        auto* banner = new QLabel(QStringLiteral("banner"), parent);
        banner->setObjectName(QStringLiteral("banner"));
        return banner;
    });
    openFixture();
    BoardEditorView& view = makeEditor();
    EXPECT_EQ(made, 1);
    ASSERT_NE(view.pasteBanner(), nullptr);
    EXPECT_EQ(view.pasteBanner()->parentWidget(), &view);
    // The editor itself stays alive here, so it has to drop the board's parts when the library
    // reports the close.
    fixture.library->closeBoard();
    QApplication::processEvents();
    EXPECT_EQ(view.canvas(), nullptr);
    EXPECT_EQ(view.titleBar(), nullptr);
    EXPECT_EQ(view.pasteBanner(), nullptr);
    EXPECT_EQ(view.canvasController(), nullptr);
    // The factory captures a local by reference and would outlive this test if it stayed installed
    // for later editors.
    BoardEditorView::setPasteBannerFactory({});
}

TEST_F(EditorTest, APasteBannerThatAppearsLaterTakesItsPlaceInTheBottomBar)
{
    BoardEditorView::setPasteBannerFactory([](BoardPasteModel&, QWidget* parent) {
        auto* banner = new QLabel(QStringLiteral("Could not paste from Miro: a long reason"), parent);
        banner->hide(); // a banner shows only once there is something to say
        return banner;
    });
    openFixture();
    BoardEditorView& view = makeEditor();
    ASSERT_NE(view.pasteBanner(), nullptr);
    // The test tells the editor nothing beyond this call, so the editor has to notice the banner
    // appearing and lay out the bottom bar again.
    view.pasteBanner()->show();
    QApplication::processEvents();
    const QRect banner = view.pasteBanner()->geometry();
    // Qt puts a new child widget at the top left corner, so a banner that was never placed would
    // lie over the title bar and fail here.
    EXPECT_GT(banner.top(), view.height() / 2) << "the banner covers the top row";
    EXPECT_GE(banner.width(), view.pasteBanner()->sizeHint().width()) << "the message is cut";
    BoardEditorView::setPasteBannerFactory({});
}

TEST_F(EditorTest, ABannerOfFixedHeightSitsWhollyInsideTheViewAtEveryWidth)
{
    // Like the Miro banner: a fixed height taller than its contents ask for,
    // and a message wider than a narrow window leaves room.
    BoardEditorView::setPasteBannerFactory([](BoardPasteModel&, QWidget* parent) {
        auto* banner = new QWidget(parent);
        auto* row = new QHBoxLayout(banner);
        row->setContentsMargins(16, 0, 16, 0);
        auto* message = new QLabel(QStringLiteral("1 image need a Miro sign-in to download, and more words"));
        message->setMinimumWidth(120); // may be narrower than its text
        row->addWidget(message);
        banner->setFixedHeight(44); // taller than the row asks for
        return banner;
    });
    openFixture();
    BoardEditorView& view = makeEditor({1100, 720});
    // One editor is resized down through the widths, so each placement also has to recover from
    // the one before.
    for (const int width : {1100, 700, 420}) {
        view.resize(width, 600);
        QApplication::processEvents();
        const QRect banner = view.pasteBanner()->geometry();
        EXPECT_EQ(banner.height(), 44) << "at width " << width;
        // In a height of 600 the banner's last row may be at 591 at the lowest. Placing it by its
        // size hint instead of its fixed 44 would push it past that line.
        EXPECT_LE(banner.bottom(), view.height() - 8 - 1) << "at width " << width;
        if (view.bottomLayout() < 3) { // beside the zoom bar, not stacked above it
            EXPECT_EQ(banner.bottom(), view.zoomBar()->panelGeometry().bottom()) << "at width " << width;
        }
        // At width 420 the banner has columns 8 to 411, 404 pixels, to fit in. The label's minimum
        // of 120 lets it shrink that far.
        EXPECT_GE(banner.left(), 8) << "at width " << width;
        EXPECT_LE(banner.right(), view.width() - 8 - 1) << "at width " << width;
    }
    BoardEditorView::setPasteBannerFactory({});
}

TEST_F(EditorTest, TextTypedIntoAnOpenEditorIsSavedWhenTheBoardCloses)
{
    openFixture();
    BoardEditorView& view = makeEditor();
    ASSERT_NE(view.canvas(), nullptr);
    // Item 8 is the note that lies outside both frames.
    view.canvas()->beginTextEditing(8);
    ASSERT_NE(view.canvas()->textEditor(), nullptr);
    QTest::keyClicks(view.canvas()->textEditor(), QStringLiteral(" and more"));

    // Leaving the board by a command keeps the editor's focus: nothing else
    // would have committed the edit.
    fixture.library->closeBoard();
    // Read from disk, and without processing events first, so the edit has to be committed and
    // written by the time closeBoard() returns.
    QFile file(QDir(fixture.store->bundlePath(id)).filePath(QStringLiteral("board.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Board saved = decodeBoard(file.readAll());
    const auto note = std::find_if(saved.items.begin(), saved.items.end(),
                                   [](const BoardItem& item) { return item.id == 8; });
    ASSERT_NE(note, saved.items.end());
    ASSERT_TRUE(note->text);
    // Only the typed words are looked for, so the test depends neither on where the caret starts
    // nor on the markup the editor writes around them.
    EXPECT_TRUE(note->text->contains(QStringLiteral("and more"))) << note->text->toStdString();
}

namespace {

// A paste model whose sign-in state the test drives.
class SigningInPasteModel final : public BoardPasteModel {
public:
    const AssetStore& assets() const override { return assets_; }
    const ImageProgress& imageProgress() const override { return progress_; }
    bool isSigningIn() const override { return signingIn_; }
    // The members unrelated to signing in do nothing or refuse, so the sign-in flag is the only
    // thing an editor can see change.
    void resumeMissingImages() override {}
    void cancel() override {}
    void signInFinished() override
    {
        // Counts the call before clearing the flag, so whoever reacts to the signal already finds
        // the count raised.
        ++finished;
        setSigningIn(false);
    }
    bool canPaste() const override { return false; }
    bool paste(const QString&, double, double) override { return false; }

    void setSigningIn(bool value)
    {
        // An unchanged value emits nothing, so asking twice in a row reaches the editor only once.
        if (value == signingIn_)
            return;
        // The flag is stored before the signal goes out. The signal carries no value, so a
        // listener that asks back must get the new state.
        signingIn_ = value;
        emit isSigningInChanged();
    }
    int finished = 0;

private:
    AssetStore assets_;
    ImageProgress progress_;
    bool signingIn_ = false;
};

} // namespace

// Does without the EditorTest fixture because the paste model factory has to be passed to
// LibraryFixture's constructor.
TEST(EditorSignInTest, TheSheetShowsWhileThePasteModelAsksAndFinishingRetries)
{
    SigningInPasteModel* model = nullptr;
    LibraryFixture fixture([&](BoardDocument&, const std::optional<QString>&) {
        auto made = std::make_unique<SigningInPasteModel>();
        // A plain pointer kept to drive the model later. Ownership leaves with the returned
        // unique_ptr, so this is usable only while the library keeps the board open.
        model = made.get();
        return std::unique_ptr<BoardPasteModel>(std::move(made));
    });
    // Holds the callback that the editor gives to the sheet. Calling it plays the part of a user
    // who has finished signing in.
    std::function<void()> finish;
    int sheets = 0;
    BoardEditorView::setSignInSheetFactory([&](std::function<void()> finished, QWidget* parent) {
        ++sheets;
        finish = std::move(finished);
        return new QWidget(parent);
    });
    const QUuid id = fixture.addFixtureBoard();
    fixture.library->open(id);
    // The model is made when the board opens, before there is any editor.
    ASSERT_NE(model, nullptr);
    BoardEditorView editor(*fixture.library);
    EXPECT_EQ(sheets, 0);
    model->setSigningIn(true);
    EXPECT_EQ(sheets, 1);
    // A second request while the sheet is up must not bring up another.
    model->setSigningIn(true);
    EXPECT_EQ(sheets, 1);
    // The callback has to lead back to the model's signInFinished(), and exactly once.
    finish();
    EXPECT_EQ(model->finished, 1);
    BoardEditorView::setSignInSheetFactory({});
}

namespace {

// The visible rectangles of the parts floating over the canvas, by name.
std::vector<std::pair<const char*, QRect>> floatingParts(const BoardEditorView& view)
{
    // Parts that the current state does not have are left out, so callers can compare whatever is
    // there without checking for null.
    std::vector<std::pair<const char*, QRect>> parts;
    if (view.titleBar())
        parts.push_back({"title bar", view.titleBar()->panelGeometry()});
    if (view.shareBar())
        parts.push_back({"share bar", view.shareBar()->panelGeometry()});
    if (view.viewSwitcher())
        parts.push_back({"switcher", view.viewSwitcher()->panelGeometry()});
    if (view.toolRail() && view.toolRail()->isVisible()) {
        // Takes the transparent margin off all four sides, which leaves the part of the rail that
        // is seen, comparable with panelGeometry() of the others.
        const int m = FloatingPanel::shadowMargin;
        parts.push_back({"tool rail", view.toolRail()->geometry().adjusted(m, m, -m, -m)});
    }
    // Added without a visibility check, so this helper suits the canvas mode and not the table,
    // where the zoom bar is hidden.
    parts.push_back({"zoom bar", view.zoomBar()->panelGeometry()});
    if (view.findBar())
        parts.push_back({"find bar", view.findBar()->panelGeometry()});
    return parts;
}

// A rectangle at 8,32 that is 200 wide and 40 high reads "8,32 200x40" in a failure message.
std::string describe(const QRect& r)
{
    return (QString::number(r.x()) + "," + QString::number(r.y()) + " " + QString::number(r.width()) + "x"
            + QString::number(r.height()))
        .toStdString();
}

// The rectangle the board's contents take up in the view; a canvas must exist. Two opposite
// corners of the layout's bounds go through the viewport, and the result is rounded outwards: a
// left edge at 100.4 becomes 100 and a right edge at 200.2 becomes 201. Even a fraction of a pixel
// under a bar thus counts as an overlap.
QRect onScreen(const BoardEditorView& view)
{
    const Viewport viewport = view.canvas()->viewport();
    const Rect bounds = view.canvas()->document()->layout().bounds();
    const Point topLeft = viewport.viewPoint(Point{bounds.minX(), bounds.minY()});
    const Point bottomRight = viewport.viewPoint(Point{bounds.maxX(), bounds.maxY()});
    return QRectF(QPointF(topLeft.x, topLeft.y), QPointF(bottomRight.x, bottomRight.y)).toAlignedRect();
}

} // namespace

TEST_F(EditorTest, AFitKeepsTheBoardClearOfTheFloatingBars)
{
    openFixture();
    for (const QSize size : {QSize(1400, 900), QSize(800, 600), QSize(520, 900), QSize(1400, 460)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        // The old editor goes before the next is built, so every size gets a first fit of its own
        // and two editors never share the library.
        editor.reset();
        BoardEditorView& view = makeEditor(size);
        ASSERT_NE(view.canvas(), nullptr);
        // The board's first fit, then Ctrl+0 after a zoom: the same place.
        for (int pass = 0; pass < 2; ++pass) {
            const QRect board = onScreen(view);
            for (const auto& [name, part] : floatingParts(view))
                EXPECT_FALSE(board.intersects(part)) << name << " over the board";
            // Centred in what the bars leave free: right of the rail, below
            // the top row, above the bottom bar.
            const double railRight = view.toolRail()->geometry().right() - FloatingPanel::shadowMargin;
            // The free width runs from the rail's visible edge to the edge of the view, without
            // the inset of 8. With the rail ending at 60 in a view 800 wide, the centre would have
            // to be within 2 pixels of (60 + 800) / 2 = 430.
            EXPECT_NEAR(board.center().x(), (railRight + view.width()) / 2.0, 2.0);
            EXPECT_NEAR(board.center().y(),
                        (view.titleBar()->panelGeometry().bottom() + view.zoomBar()->panelGeometry().top()) / 2.0, 2.0);
            view.canvas()->zoom(3);
            view.canvas()->zoomToFit();
        }
    }
}

TEST_F(EditorTest, NothingFloatingOverlapsAtAnySizeAndTheSwitcherStaysPutWhenTheStatusChanges)
{
    openFixture();
    BoardEditorView& view = makeEditor({1100, 720});
    BoardDocument& document = *view.canvas()->document();
    // The find bar too, which must leave the tool rail free in a narrow window.
    view.controller().presentFind(document);
    ASSERT_NE(view.findBar(), nullptr);
    const QString titles[] = {QStringLiteral("B"), QStringLiteral("Quarterly planning for the team"),
                              QStringLiteral("A board whose title runs on and on well past anything the bar can show")};
    for (const QString& title : titles) {
        fixture.library->setRenameDraft(title);
        fixture.library->commitRename(id);
        for (const bool sidebarHidden : {false, true}) {
            view.setSidebarHidden(sidebarHidden);
            // From the narrowest the editor gets in the smallest window (720
            // wide, the widest sidebar beside it, or the whole window without
            // the sidebar) to a large one.
            for (int width = sidebarHidden ? 720 : 370; width <= 1400; width += 30) {
                // Each title is laid out at 35 widths with the sidebar (370 to 1390) and 23
                // without it (720 to 1380). Three heights and two save states make that 348
                // layouts for each title.
                for (const int height : {440, 620, 900}) {
                    view.resize(width, height);
                    QApplication::processEvents();
                    SCOPED_TRACE(testing::Message() << title.size() << " letters, " << width << "x" << height
                                                    << (sidebarHidden ? ", sidebar hidden" : ""));
                    // Taken once per size, before the save state changes. The last round leaves
                    // the document marked dirty, so the saved state is normally compared with a
                    // position found while the status was showing.
                    const QRect switcher = view.viewSwitcher()->panelGeometry();
                    for (const bool dirty : {false, true}) {
                        if (dirty)
                            document.markDirty();
                        else
                            document.save();
                        QApplication::processEvents();
                        // Fatal, because if the status had not changed, an unmoved switcher would
                        // prove nothing.
                        ASSERT_EQ(view.shareBar()->saveStatus()->isShowingStatus(), dirty);
                        EXPECT_EQ(view.viewSwitcher()->panelGeometry(), switcher);
                        const auto parts = floatingParts(view);
                        for (std::size_t a = 0; a < parts.size(); ++a) {
                            EXPECT_TRUE(view.rect().contains(parts[a].second)) << parts[a].first << " leaves the view";
                            // Starting at a + 1 compares each pair once and no part with itself;
                            // six parts make 15 pairs.
                            for (std::size_t b = a + 1; b < parts.size(); ++b)
                                EXPECT_FALSE(parts[a].second.intersects(parts[b].second))
                                    << parts[a].first << " meets " << parts[b].first << ": "
                                    << describe(parts[a].second) << " and " << describe(parts[b].second);
                        }
                        // Stops at the first size that fails, since the same fault would otherwise
                        // be reported again for hundreds of layouts.
                        if (HasFailure())
                            return;
                    }
                }
            }
        }
    }
}
