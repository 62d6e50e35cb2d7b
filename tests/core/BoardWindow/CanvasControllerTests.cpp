/*
 * Checks the canvas controller against FakeView, which records the calls made on it instead of
 * drawing. Commands such as setTool, undo, presentFind and revealItem go in at the controller, and
 * their effects are read back from the view's counters, the document, or the find and overview
 * view models that the controller owns. Find results take their own path: attachFindResults ties
 * them to the view linked at that moment, so setView has to come first. Counters are never reset,
 * so later steps compare with a value saved just before the action.
 */
#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/BoardWindow/Canvas/CanvasTool.h"
#include "core/BoardWindow/Canvas/CanvasViewLink.h"
#include "core/Document/BoardDocument.h"

#include <QObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace zuvo {
namespace {

// A canvas view as the controller sees it, recording every call.
class FakeView : public QObject, public CanvasViewLink {
public:
    // Keeps only a guarded pointer to the controller and does not link itself; a test has to call
    // setView before the controller reaches this view.
    explicit FakeView(CanvasController& controller) : controller_(&controller) {}

    // FakeView never unlinks itself on destruction, so this QObject is what lets the controller
    // notice that the view is gone.
    QObject* linkObject() override { return this; }
    // Null until a test sets the document field, which is how a view with nothing open is played.
    BoardDocument* shownDocument() const override { return document; }
    void render() override { ++renders; }
    // lastCommit holds the latest call only, and it starts as false, so it says something only
    // once endEdits has gone up.
    void endTextEditing(bool commit) override
    {
        ++endEdits;
        lastCommit = commit;
    }
    // Asks the controller rather than keeping a copy, so the two cannot disagree; once the
    // controller is gone it falls back to select.
    CanvasTool currentTool() const override { return controller_ ? controller_->tool() : CanvasTool::select; }
    void refreshCursor() override { ++cursorRefreshes; }
    void takeKeyboardFocus() override { ++focusRequests; }
    // Adds one entry to finds and one to reveals in the same call, so the same index in both lists
    // describes the same result.
    void setFind(std::vector<std::int64_t> matches, std::optional<std::int64_t> current, bool reveal) override
    {
        finds.push_back({std::move(matches), current});
        reveals.push_back(reveal);
    }
    void focus(std::int64_t id) override { focused.push_back(id); }

    BoardDocument* document = nullptr;
    int renders = 0;
    int endEdits = 0;
    bool lastCommit = false;
    int cursorRefreshes = 0;
    int focusRequests = 0;
    // First the matching ids, then the current match; an empty list with no current match is what
    // closing find sends.
    std::vector<std::pair<std::vector<std::int64_t>, std::optional<std::int64_t>>> finds;
    std::vector<bool> reveals; // one per find, whether it asked to scroll
    std::vector<std::int64_t> focused;

private:
    // Turns null when the controller is destroyed, which currentTool checks before using it.
    QPointer<CanvasController> controller_;
};

// Builds a 100 by 100 sticker at the canvas origin. Two of these lie exactly on top of each other,
// so a test that depends on their order has to move one, as WindowFixture does.
BoardItem note(std::int64_t id)
{
    BoardItem item;
    item.id = id;
    item.miroID = QStringLiteral("m%1").arg(id);
    item.kind = ItemKind::sticker;
    item.position = ItemPosition::canvas(0, 0);
    item.size = ItemSize{100, 100};
    return item;
}

TEST(CanvasToolTests, ToolsHaveTheirTitlesSymbolsAndKeysInRailOrder)
{
    struct Row {
        CanvasTool tool;
        const char* title;
        const char* symbol;
        char key;
    };
    const Row rows[] = {
        {CanvasTool::select, "Select", "pointer", 'v'},
        {CanvasTool::frame, "Frame", "frame", 'f'},
        {CanvasTool::sticker, "Sticky note", "sticky-note", 'n'},
        {CanvasTool::text, "Text", "insert-text", 't'},
        {CanvasTool::shape, "Shape", "shapes", 's'},
        {CanvasTool::connector, "Connector", "connector", 'l'},
    };
    // The loop below indexes allCanvasTools() by row, so a different count must stop the test here
    // rather than read past the end.
    ASSERT_EQ(allCanvasTools().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(allCanvasTools()[i], row.tool);
        EXPECT_EQ(canvasToolTitle(row.tool), QString::fromLatin1(row.title));
        EXPECT_EQ(canvasToolSymbol(row.tool), QString::fromLatin1(row.symbol));
        EXPECT_EQ(canvasToolKey(row.tool), QChar::fromLatin1(row.key));
        // Looks the key up in the other direction as well, so a key shared by two tools would fail
        // for one of them.
        EXPECT_EQ(canvasToolForKey(QChar::fromLatin1(row.key)), row.tool);
    }
    // The lookup is case sensitive: 'v' gives select but 'V' gives nothing, just like a letter
    // that belongs to no tool.
    EXPECT_FALSE(canvasToolForKey(QChar('V')).has_value());
    EXPECT_FALSE(canvasToolForKey(QChar('x')).has_value());
}

TEST(CanvasControllerTests, StartsWithSelectRectangleAndNeutralStats)
{
    CanvasController controller;
    EXPECT_EQ(controller.tool(), CanvasTool::select);
    EXPECT_EQ(controller.shape(), ShapeKind::rectangle);
    // The first field is the zoom, so the neutral state is a zoom of 1 with the other four values
    // at zero.
    EXPECT_EQ(controller.stats(), (CanvasStats{1, 0, 0, 0, 0}));
    EXPECT_EQ(controller.view(), nullptr);
}

TEST(CanvasControllerTests, StatsNotifyOnlyWhenAFieldChanges)
{
    CanvasController controller;
    QSignalSpy spy(&controller, &CanvasController::statsChanged);
    const CanvasStats stats{0.5, 10, 20, 2, 1};
    controller.setStats(stats);
    controller.setStats(stats);
    EXPECT_EQ(spy.count(), 1);
    // Differs from the stored stats in the last field alone, 1 against 2, which is enough for a
    // second signal.
    controller.setStats({0.5, 10, 20, 2, 2});
    EXPECT_EQ(spy.count(), 2);

    // A zoom that is not a number always counts as a change, and is stored.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is unequal to itself, so storing the same stats twice still looks like two changes and
    // takes the count from 2 to 4.
    controller.setStats({nan, 10, 20, 2, 2});
    controller.setStats({nan, 10, 20, 2, 2});
    EXPECT_EQ(spy.count(), 4);
    EXPECT_TRUE(std::isnan(controller.stats().zoom));
}

TEST(CanvasControllerTests, ShapeNotifiesOnlyOnChange)
{
    CanvasController controller;
    QSignalSpy spy(&controller, &CanvasController::shapeChanged);
    // Rectangle is already the starting shape, so this sets an equal value and must stay silent.
    controller.setShape(ShapeKind::rectangle);
    EXPECT_EQ(spy.count(), 0);
    controller.setShape(ShapeKind::cloud);
    controller.setShape(ShapeKind::cloud);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(controller.shape(), ShapeKind::cloud);
}

TEST(CanvasControllerTests, SettingTheSameToolNotifiesNobodyButStillFocusesTheCanvas)
{
    CanvasController controller;
    FakeView view(controller);
    controller.setView(&view);
    QSignalSpy spy(&controller, &CanvasController::toolChanged);

    // Select is already the starting tool. The signal depends on a change, but the calls to the
    // view do not: choosing the active tool again still brings the keyboard back to the canvas.
    controller.setTool(CanvasTool::select);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(view.focusRequests, 1);
    EXPECT_EQ(view.cursorRefreshes, 1);
    EXPECT_EQ(view.endEdits, 0); // the select tool keeps an open edit open
}

TEST(CanvasControllerTests, ChoosingACreationToolCommitsAnOpenEdit)
{
    CanvasController controller;
    FakeView view(controller);
    controller.setView(&view);
    QSignalSpy spy(&controller, &CanvasController::toolChanged);

    controller.setTool(CanvasTool::frame);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(controller.tool(), CanvasTool::frame);
    // Creation tools end an open edit with commit set, so text being typed is kept and not thrown
    // away.
    EXPECT_EQ(view.endEdits, 1);
    EXPECT_TRUE(view.lastCommit);
    EXPECT_EQ(view.focusRequests, 1);

    controller.setTool(CanvasTool::frame); // again: no notification, edit ended again
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(view.endEdits, 2);
    EXPECT_EQ(view.focusRequests, 2);
}

TEST(CanvasControllerTests, WithoutAViewAToolIsOnlyStored)
{
    CanvasController controller;
    QSignalSpy spy(&controller, &CanvasController::toolChanged);
    controller.setTool(CanvasTool::shape);
    EXPECT_EQ(controller.tool(), CanvasTool::shape);
    // The signal does not depend on a view, so listeners such as a tool rail still follow the
    // tool.
    EXPECT_EQ(spy.count(), 1);
}

TEST(CanvasControllerTests, TheViewLinkIsWeak)
{
    CanvasController controller;
    // Held by a unique_ptr so that the view can be destroyed while the controller lives on, the
    // reverse of the usual order for locals.
    auto view = std::make_unique<FakeView>(controller);
    controller.setView(view.get());
    EXPECT_EQ(controller.view(), view.get());
    view.reset();
    EXPECT_EQ(controller.view(), nullptr);
    controller.setTool(CanvasTool::text); // nothing to reach, nothing breaks
    controller.undo();
    controller.redo();
    EXPECT_EQ(controller.tool(), CanvasTool::text);
}

// The view redraws from the document's change signal: the controller asks for no pass.
TEST(CanvasControllerTests, UndoAndRedoActOnTheViewsDocumentAndLeaveTheRedrawToIt)
{
    Board board;
    BoardDocument document(board, std::nullopt, {});
    // Goes in through insertItem so that there is an edit for undo to take back.
    ASSERT_TRUE(document.insertItem(note(1)).has_value());
    ASSERT_EQ(document.board().items.size(), 1u);

    CanvasController controller;
    FakeView view(controller);
    controller.setView(&view);

    // A linked view without a document makes undo a no-op: the note stays on the board.
    controller.undo(); // the view has no document yet
    EXPECT_EQ(view.renders, 0);
    EXPECT_EQ(document.board().items.size(), 1u);

    view.document = &document;
    controller.undo();
    EXPECT_TRUE(document.board().items.empty());
    controller.redo();
    EXPECT_EQ(document.board().items.size(), 1u);
    // FakeView does not listen to the document, so a count above zero could only come from the
    // controller calling render itself.
    EXPECT_EQ(view.renders, 0);
}

TEST(CanvasControllerTests, FindAndOverviewAreMadeOnceWithTheController)
{
    CanvasController controller;
    // Keeps the addresses, because the later checks are about identity: linking a view and
    // attaching results must not replace either object, or pointers held elsewhere would dangle.
    BoardFindViewModel* find = &controller.find();
    BoardOverviewViewModel* overview = &controller.overview();
    EXPECT_FALSE(find->isPresented());
    EXPECT_EQ(overview->mode(), BoardViewMode::canvas);
    FakeView view(controller);
    controller.setView(&view);
    controller.attachFindResults();
    EXPECT_EQ(&controller.find(), find);
    EXPECT_EQ(&controller.overview(), overview);
}

TEST(CanvasControllerTests, AttachingFindResultsClosesFindAndForwardsLaterResultsToTheView)
{
    Board board;
    board.items = {note(1), note(2)};
    board.items[0].text = QStringLiteral("<p>idea</p>");
    board.items[1].text = QStringLiteral("<p>no</p>");
    BoardDocument document(board, std::nullopt, {});

    CanvasController controller;
    // Opens find before there is a view, so that attachFindResults has an open find to close.
    controller.find().setQuery(QStringLiteral("idea"));
    controller.find().present(document);
    ASSERT_TRUE(controller.find().isPresented());

    FakeView view(controller);
    controller.setView(&view);
    controller.attachFindResults();
    EXPECT_FALSE(controller.find().isPresented()); // a new canvas starts with find hidden
    EXPECT_TRUE(view.finds.empty());               // the close went to the old receiver

    // The query survived the close, so presenting again finds "idea" in note 1 without setting it
    // anew.
    controller.find().present(document);
    ASSERT_EQ(view.finds.size(), 1u);
    EXPECT_EQ(view.finds.back().first, (std::vector<std::int64_t>{1}));
    EXPECT_EQ(view.finds.back().second, 1);
    // Closing sends an empty result, which lets the view clear its marks.
    controller.find().close();
    ASSERT_EQ(view.finds.size(), 2u);
    EXPECT_TRUE(view.finds.back().first.empty());
    EXPECT_FALSE(view.finds.back().second.has_value());
}

TEST(CanvasControllerTests, FindResultsForAReleasedViewAreDropped)
{
    Board board;
    board.items = {note(1)};
    board.items[0].text = QStringLiteral("<p>idea</p>");
    BoardDocument document(board, std::nullopt, {});

    CanvasController controller;
    auto first = std::make_unique<FakeView>(controller);
    controller.setView(first.get());
    controller.attachFindResults();
    // Results are still attached to this view when it dies, so the next present has a receiver
    // that no longer exists.
    first.reset();
    controller.find().setQuery(QStringLiteral("idea"));
    controller.find().present(document); // nobody to tell: nothing breaks

    FakeView second(controller);
    controller.setView(&second);
    // Find is still open from the present above, so attaching closes it first. That close does not
    // reach the second view, which therefore sees exactly one result, from the present that
    // follows.
    controller.attachFindResults();
    controller.find().present(document);
    ASSERT_EQ(second.finds.size(), 1u);
    EXPECT_EQ(second.finds.back().second, 1);
}

TEST(CanvasControllerTests, ResultsGoToTheViewThatWasLinkedWhenAttached)
{
    Board board;
    board.items = {note(1)};
    board.items[0].text = QStringLiteral("<p>idea</p>");
    BoardDocument document(board, std::nullopt, {});

    CanvasController controller;
    FakeView first(controller);
    controller.setView(&first);
    controller.attachFindResults();
    FakeView second(controller);
    // Changing the link alone does not move the results; they keep going to the first view until
    // attachFindResults is called again.
    controller.setView(&second); // linked but not attached yet
    controller.find().setQuery(QStringLiteral("idea"));
    controller.find().present(document);
    EXPECT_EQ(first.finds.size(), 1u);
    EXPECT_TRUE(second.finds.empty());
}

// A board with two notes reading "idea" and a controller linked to a view of it.
struct WindowFixture {
    // Members are built from top to bottom and destroyed in reverse, so the document outlives the
    // controller and the view that point to it. The lambda runs at once and fills the board before
    // the document takes it.
    BoardDocument document{[] {
                               Board board;
                               board.items = {note(1), note(2)};
                               board.items[0].text = QStringLiteral("<p>idea one</p>");
                               board.items[1].text = QStringLiteral("<p>idea two</p>");
                               // Moves the second note below the first, so reading order is 1 and
                               // then 2 and a single step in find goes from one to the other.
                               board.items[1].position = ItemPosition::canvas(0, 500);
                               return board;
                           }(),
                           std::nullopt,
                           {}};
    CanvasController controller;
    FakeView view{controller};

    // The order matters: setView comes before attachFindResults, because results go to the view
    // linked at the time of attaching.
    WindowFixture()
    {
        view.document = &document;
        controller.setView(&view);
        controller.attachFindResults();
        controller.overview().attach(document);
    }
};

TEST(CanvasControllerTests, ARevisionChangeRefreshesAnOpenFindKeepingItsMatchAndTheOverview)
{
    WindowFixture f;
    f.controller.find().setQuery(QStringLiteral("idea"));
    f.controller.find().present(f.document);
    f.controller.find().step(1); // the second note
    f.controller.overview().setMode(BoardViewMode::table);
    // The new text still contains "idea", so note 1 remains a match and the list keeps both notes;
    // only the revision and the text change.
    ASSERT_TRUE(f.document.setText(1, QStringLiteral("<p>idea, edited</p>")));

    // Called by hand in place of whatever reports the revision in the real window. It refreshes
    // find and the overview together.
    f.controller.documentRevisionChanged();
    EXPECT_EQ(f.controller.find().currentMatchID(), 2);
    // The canvas marks the match the counter names, without scrolling for an edit.
    EXPECT_EQ(f.view.finds.back().second, 2);
    // Scrolling here would pull the canvas away from the user on each edit while find is open.
    EXPECT_FALSE(f.view.reveals.back());
    EXPECT_EQ(f.controller.overview().loadedRevision(), f.document.revision());
    EXPECT_EQ(f.controller.overview().rows().front().text, QStringLiteral("idea, edited"));
}

TEST(CanvasControllerTests, LeavingTheCanvasCommitsTextClosesFindAndSelects)
{
    WindowFixture f;
    f.controller.find().present(f.document);
    f.controller.setTool(CanvasTool::sticker);
    // Saved after setTool, because choosing the sticker tool has already ended one edit.
    const int edits = f.view.endEdits;

    f.controller.overview().setMode(BoardViewMode::kanban);
    f.controller.overviewModeChanged();
    // Exactly one more: the return to select adds none, since select does not end edits.
    EXPECT_EQ(f.view.endEdits, edits + 1);
    EXPECT_TRUE(f.view.lastCommit);
    EXPECT_FALSE(f.controller.find().isPresented());
    EXPECT_EQ(f.controller.tool(), CanvasTool::select);

    f.controller.setTool(CanvasTool::text);
    f.controller.overview().setMode(BoardViewMode::canvas);
    f.controller.overviewModeChanged(); // back on the canvas: nothing changes
    EXPECT_EQ(f.controller.tool(), CanvasTool::text);
}

TEST(CanvasControllerTests, AnotherBoardResetsToolFindAndOverview)
{
    WindowFixture f;
    f.controller.find().present(f.document);
    f.controller.overview().setMode(BoardViewMode::table);
    // Neither colour grouping nor table mode is the default, so the checks below can tell a reset
    // from a value that was never touched.
    f.controller.overview().setGrouping(KanbanGrouping::color);
    f.controller.setTool(CanvasTool::shape);

    f.controller.openBoardChanged();
    EXPECT_EQ(f.controller.tool(), CanvasTool::select);
    EXPECT_FALSE(f.controller.find().isPresented());
    EXPECT_EQ(f.controller.overview().mode(), BoardViewMode::canvas);
    EXPECT_EQ(f.controller.overview().grouping(), KanbanGrouping::frame);
    // The overview lets go of the old document and its rows, so it stays empty until attach is
    // called for the next board.
    EXPECT_EQ(f.controller.overview().document(), nullptr);
    EXPECT_TRUE(f.controller.overview().rows().empty());
}

TEST(CanvasControllerTests, FindOnBoardShowsTheCanvasAndClosingHandsTheKeyboardBack)
{
    WindowFixture f;
    f.controller.overview().setMode(BoardViewMode::table);
    f.controller.find().setQuery(QStringLiteral("two"));
    const int edits = f.view.endEdits;
    // Unlike find().present, the controller's own route also ends the open edit and leaves the
    // table, since matches can only be marked on the canvas.
    f.controller.presentFind(f.document);
    EXPECT_EQ(f.view.endEdits, edits + 1);
    EXPECT_EQ(f.controller.overview().mode(), BoardViewMode::canvas);
    EXPECT_TRUE(f.controller.find().isPresented());
    // Only the second note, "idea two", contains the query.
    EXPECT_EQ(f.view.finds.back().second, 2);

    const int focus = f.view.focusRequests;
    f.controller.closeFind();
    EXPECT_FALSE(f.controller.find().isPresented());
    EXPECT_EQ(f.view.focusRequests, focus + 1);
}

TEST(CanvasControllerTests, RevealingAnItemSelectsItAloneOnTheCanvasAndScrollsToIt)
{
    WindowFixture f;
    // Both notes start out selected, so the check for {2} shows that the selection is replaced and
    // not added to.
    f.document.setSelection({1, 2});
    f.controller.overview().setMode(BoardViewMode::table);
    const int renders = f.view.renders;
    f.controller.revealItem(2);
    EXPECT_EQ(f.controller.overview().mode(), BoardViewMode::canvas);
    EXPECT_EQ(f.document.selection(), (IDSet{2}));
    EXPECT_EQ(f.view.focused, (std::vector<std::int64_t>{2}));
    // One render for the whole step, although mode, selection and scroll position all change.
    EXPECT_EQ(f.view.renders, renders + 1);

    CanvasController alone; // without a view only the mode changes
    alone.overview().setMode(BoardViewMode::kanban);
    alone.revealItem(2);
    EXPECT_EQ(alone.overview().mode(), BoardViewMode::canvas);
}

} // namespace
} // namespace zuvo
