/*
 * Exercises the model behind the board's table and kanban overviews, and the helper that picks
 * which content or empty state to show. A document is attached, a mode other than canvas makes the
 * model summarise the board into items, and from these come sorted rows and grouped columns. The
 * tests count signals and compare loadedRevision with the document's revision to show when a
 * rebuild happens and when it is skipped. Edits are picked up on refresh or when an overview is
 * shown again, not at the moment of the edit.
 */
#include "BoardWindowTestBoards.h"
#include "core/BoardWindow/Overview/BoardOverviewContent.h"
#include "core/BoardWindow/Overview/BoardOverviewViewModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using namespace zuvo::test;

// The texts and types are chosen so that reading order, text order and type order all differ. The
// frame gives a column title but no row, the two child notes belong to it, the shape gives a row
// but no card, and the last note lies outside the frame.
std::vector<BoardItem> overviewBoard()
{
    return {
        withText(frameAt(1, 500, 500, 1000, 1000), QStringLiteral("<p>Ideas</p>")),
        withText(childOf(2, 1, 100, 100), QStringLiteral("<p>first</p>")),
        withText(childOf(3, 1, 100, 300), QStringLiteral("<p>second</p>")),
        withText(canvasItem(4, QStringLiteral("shape"), 2000, 2000), QStringLiteral("<p>a shape</p>")),
        withText(noteAt(5, 3000, 3000), QStringLiteral("<p>loose</p>")),
    };
}

std::vector<std::int64_t> idsOf(const std::vector<BoardOverviewItem>& items)
{
    std::vector<std::int64_t> ids;
    for (const BoardOverviewItem& item : items)
        ids.push_back(item.id);
    return ids;
}

// The spies are declared after the model because members are built in declaration order and a spy
// needs a live object to connect to. They count from the very start, so expected counts include
// the first build.
struct OverviewFixture {
    std::unique_ptr<BoardDocument> document = documentOf(overviewBoard());
    BoardOverviewViewModel model;
    QSignalSpy rows{&model, &BoardOverviewViewModel::rowsChanged};
    QSignalSpy columns{&model, &BoardOverviewViewModel::columnsChanged};
};

TEST(BoardOverviewViewModelTests, NothingIsBuiltWhileTheCanvasIsShown)
{
    OverviewFixture f;
    // Attaching in canvas mode just remembers the document; an absent loadedRevision means that
    // nothing has been built yet.
    f.model.attach(*f.document);
    EXPECT_TRUE(f.model.rows().empty());
    EXPECT_FALSE(f.model.loadedRevision().has_value());
    // The edit comes before the first build, so its text showing up later proves that the build
    // reads the current board and not a state taken at attach.
    ASSERT_TRUE(f.document->setText(2, QStringLiteral("<p>edited on the canvas</p>")));
    f.model.refresh();
    EXPECT_EQ(f.rows.count(), 0);
    EXPECT_EQ(f.columns.count(), 0);

    // Switching to an overview triggers the build, without a separate refresh.
    f.model.setMode(BoardViewMode::table);
    EXPECT_EQ(f.model.loadedRevision(), f.document->revision());
    EXPECT_EQ(idsOf(f.model.rows()), (std::vector<std::int64_t>{2, 3, 4, 5}));
    EXPECT_EQ(f.model.rows().front().text, QStringLiteral("edited on the canvas"));
    // An ASSERT, because the lines below index into the list and must not run if its size is
    // wrong.
    ASSERT_EQ(f.model.columns().size(), 2u);
    EXPECT_EQ(f.model.columns()[0].title, QStringLiteral("Ideas"));
    // The column for notes without a frame has a fixed id and follows the frame's column. Columns
    // are built in table mode too, so a later switch to kanban has them ready.
    EXPECT_EQ(f.model.columns()[1].id, QStringLiteral("frame-none"));
    // One build emits one signal per list, however many entries it holds.
    EXPECT_EQ(f.rows.count(), 1);
    EXPECT_EQ(f.columns.count(), 1);
}

TEST(BoardOverviewViewModelTests, RebuildsOncePerRevisionAndOnlyWhileAnOverviewIsShown)
{
    OverviewFixture f;
    f.model.attach(*f.document);
    f.model.setMode(BoardViewMode::kanban);
    const std::vector<BoardOverviewItem> before = f.model.items();

    f.model.refresh(); // same revision: nothing
    f.model.setMode(BoardViewMode::kanban);
    EXPECT_EQ(f.rows.count(), 1);

    // Note 5 appears both as a row and as a card, so this edit changes both lists and both counts
    // rise to 2.
    ASSERT_TRUE(f.document->setText(5, QStringLiteral("<p>changed</p>")));
    f.model.refresh();
    EXPECT_EQ(f.model.loadedRevision(), f.document->revision());
    EXPECT_EQ(f.rows.count(), 2);
    EXPECT_EQ(f.columns.count(), 2);

    // Back on the canvas a refresh skips the build, so the loaded revision falls behind the
    // document's. That gap is what tells the next setMode to rebuild.
    f.model.setMode(BoardViewMode::canvas);
    ASSERT_TRUE(f.document->setText(5, QStringLiteral("<p>changed again</p>")));
    f.model.refresh();
    EXPECT_NE(f.model.loadedRevision(), f.document->revision());
    f.model.setMode(BoardViewMode::table); // the board changed since: rebuilt
    EXPECT_EQ(f.model.rows().back().text, QStringLiteral("changed again"));
    f.model.setMode(BoardViewMode::canvas);
    // Taken after returning to the canvas, so it already includes the rebuild just made for the
    // table.
    const auto rows = f.rows.count();
    f.model.setMode(BoardViewMode::kanban); // unchanged since the last build: nothing
    EXPECT_EQ(f.rows.count(), rows);
}

TEST(BoardOverviewViewModelTests, EditsThatLeaveTheSummaryAloneNotifyNobody)
{
    OverviewFixture f;
    f.model.attach(*f.document);
    f.model.setMode(BoardViewMode::table);
    // A small move inside the frame keeps the reading order and the frame.
    ASSERT_TRUE(f.document->moveItems({3}, false, Point{5, 0}));
    f.model.refresh();
    // The revision is recorded even though the rebuilt summary is equal and emits nothing;
    // otherwise later refreshes would repeat the same work.
    EXPECT_EQ(f.model.loadedRevision(), f.document->revision());
    EXPECT_EQ(f.rows.count(), 1);
    EXPECT_EQ(f.columns.count(), 1);
}

TEST(BoardOverviewViewModelTests, GroupingRebuildsOnlyColumnsAndSortingOnlyRows)
{
    OverviewFixture f;
    f.model.attach(*f.document);
    f.model.setMode(BoardViewMode::kanban);
    QSignalSpy grouping(&f.model, &BoardOverviewViewModel::groupingChanged);
    QSignalSpy sortOrder(&f.model, &BoardOverviewViewModel::sortOrderChanged);

    // Grouping affects columns alone: their count goes from 1 to 2 while the row count stays at 1.
    f.model.setGrouping(KanbanGrouping::color);
    EXPECT_EQ(grouping.count(), 1);
    EXPECT_EQ(f.rows.count(), 1);
    EXPECT_EQ(f.columns.count(), 2);
    ASSERT_EQ(f.model.columns().size(), 1u); // every note is sticky yellow
    // The cards are notes 2, 3 and 5. The shape has text and a row, but it is not a sticky note.
    EXPECT_EQ(f.model.columns()[0].cards.size(), 3u);
    f.model.setGrouping(KanbanGrouping::color);
    EXPECT_EQ(grouping.count(), 1);

    f.model.setSortOrder({OverviewSortComparator::column(OverviewSortField::text)});
    EXPECT_EQ(sortOrder.count(), 1);
    // Alphabetical by text: a shape, first, loose, second.
    EXPECT_EQ(idsOf(f.model.rows()), (std::vector<std::int64_t>{4, 2, 5, 3}));
    EXPECT_EQ(f.rows.count(), 2);
    EXPECT_EQ(f.columns.count(), 2);
    f.model.setSortOrder({OverviewSortComparator::column(OverviewSortField::text)}); // equal: no signal
    EXPECT_EQ(sortOrder.count(), 1);
    // An empty sort order brings back reading order, which works because sorting leaves the
    // underlying items in their own order.
    f.model.setSortOrder({});
    EXPECT_EQ(idsOf(f.model.rows()), (std::vector<std::int64_t>{2, 3, 4, 5}));
}

TEST(BoardOverviewViewModelTests, ASortChosenEarlierAppliesToRowsBuiltLater)
{
    OverviewFixture f;
    // The first comparator decides and the second breaks ties; false makes it descending. The sort
    // is set before any document is attached and has to survive until the rows exist.
    f.model.setSortOrder({OverviewSortComparator::column(OverviewSortField::type),
                          OverviewSortComparator::column(OverviewSortField::text, false)});
    f.model.attach(*f.document);
    EXPECT_TRUE(f.model.rows().empty());
    f.model.setMode(BoardViewMode::table);
    // The shape comes first by type, then the three notes tie and fall back to descending text:
    // second, loose, first.
    EXPECT_EQ(idsOf(f.model.rows()), (std::vector<std::int64_t>{4, 3, 5, 2}));
    EXPECT_EQ(idsOf(f.model.items()), (std::vector<std::int64_t>{2, 3, 4, 5})); // the cache keeps reading order
}

TEST(BoardOverviewViewModelTests, ResetReturnsToTheStartAndTheSameDocumentIsRebuiltFromScratch)
{
    OverviewFixture f;
    f.model.attach(*f.document);
    f.model.setMode(BoardViewMode::table);
    f.model.setGrouping(KanbanGrouping::color);
    f.model.setSortOrder({OverviewSortComparator::column(OverviewSortField::type, false)});
    QSignalSpy mode(&f.model, &BoardOverviewViewModel::modeChanged);

    // Reset has to undo mode, grouping and sort order as well as the built lists, so all of them
    // were moved off their defaults above.
    f.model.reset();
    EXPECT_EQ(f.model.document(), nullptr);
    EXPECT_EQ(f.model.mode(), BoardViewMode::canvas);
    EXPECT_EQ(f.model.grouping(), KanbanGrouping::frame);
    EXPECT_TRUE(f.model.sortOrder().empty());
    EXPECT_TRUE(f.model.rows().empty());
    EXPECT_TRUE(f.model.columns().empty());
    EXPECT_TRUE(f.model.items().empty());
    EXPECT_FALSE(f.model.loadedRevision().has_value());
    EXPECT_EQ(mode.count(), 1);

    // The document has the same revision as before the reset. The build happens anyway because
    // reset also cleared loadedRevision; comparing against a stale one would leave the lists
    // empty.
    f.model.attach(*f.document);
    f.model.setMode(BoardViewMode::kanban);
    EXPECT_EQ(f.model.rows().size(), 4u);
    EXPECT_EQ(f.model.columns().size(), 2u);
}

TEST(BoardOverviewViewModelTests, AttachingAnotherDocumentRebuildsAndTheSameOneDoesNot)
{
    OverviewFixture f;
    // Here the mode is set first, so attach itself has to build; the other tests mostly do it the
    // other way round.
    f.model.setMode(BoardViewMode::table);
    f.model.attach(*f.document);
    EXPECT_EQ(f.model.rows().size(), 4u);
    // Attaching the same unchanged document again must neither rebuild nor notify.
    f.model.attach(*f.document);
    EXPECT_EQ(f.rows.count(), 1);
    // Kept in its own pointer so the test can destroy it while the model is still attached.
    auto other = documentOf({withText(noteAt(9, 0, 0), QStringLiteral("<p>other</p>"))});
    f.model.attach(*other);
    EXPECT_EQ(idsOf(f.model.rows()), (std::vector<std::int64_t>{9}));
    other.reset(); // a released document is dropped, not read
    f.model.refresh();
    EXPECT_EQ(f.model.document(), nullptr);
}

TEST(BoardOverviewViewModelTests, ContentAndEmptyStatesFollowModeRowsAndColumns)
{
    // A board with the content expected in each overview mode, since one board can fill the table
    // and still leave the kanban empty.
    struct Case {
        std::vector<BoardItem> items;
        BoardOverviewContent table;
        BoardOverviewContent kanban;
    };
    // The boards go from no text at all, to text without a sticky note, to both. An image and a
    // connector give neither rows nor cards, and a shape with text gives a row only.
    const Case cases[] = {
        {{canvasItem(1, QStringLiteral("image"), 0, 0), connectorBetween(2, 1, 1)},
         BoardOverviewContent::emptyTable,
         BoardOverviewContent::emptyKanban},
        {{withText(canvasItem(1, QStringLiteral("shape"), 0, 0), QStringLiteral("<p>s</p>"))},
         BoardOverviewContent::table,
         BoardOverviewContent::emptyKanban},
        {overviewBoard(), BoardOverviewContent::table, BoardOverviewContent::kanban},
    };
    for (const Case& c : cases) {
        auto document = documentOf(c.items);
        BoardOverviewViewModel model;
        model.attach(*document);
        // On the canvas the answer is none even for a board with text, so the mode is considered
        // before rows and columns.
        EXPECT_EQ(BoardOverviewContents::content(model), BoardOverviewContent::none);
        model.setMode(BoardViewMode::table);
        EXPECT_EQ(BoardOverviewContents::content(model), c.table);
        model.setMode(BoardViewMode::kanban);
        EXPECT_EQ(BoardOverviewContents::content(model), c.kanban);
        BoardOverviewContents::showCanvas(model);
        EXPECT_EQ(model.mode(), BoardViewMode::canvas);
    }
    EXPECT_EQ(BoardOverviewContents::emptyTitle(BoardOverviewContent::emptyTable),
              QStringLiteral("No text on this board"));
    EXPECT_EQ(BoardOverviewContents::emptyTitle(BoardOverviewContent::emptyKanban), QStringLiteral("No sticky notes"));
    // Content that is not an empty state has no title, so the result is an empty string.
    EXPECT_EQ(BoardOverviewContents::emptyTitle(BoardOverviewContent::table), QString());
}

} // namespace
} // namespace zuvo
