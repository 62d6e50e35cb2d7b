// The document announces each change of its board once, after its derived
// state and revision follow it, with the ids the change touched.
#include "BoardDocumentFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

using namespace zuvo;
using namespace zuvo::documenttest;

namespace {

// Records the announcements of one document in order. The connection lasts as long as the document
// and its callback holds this log's address, so the log must stay in place and alive while the
// board can still change.
struct ChangeLog {
    explicit ChangeLog(BoardDocument& document)
    {
        QObject::connect(&document, &BoardDocument::boardChanged, &document,
                         [this](const BoardChange& change) { changes.push_back(change); });
    }
    std::vector<BoardChange> changes;
};

// Builds the expected announcement of an edit. Arguments left out mean no such ids, so edit({},
// {7}) is an insertion of item 7 and edit({}, {}, {2}) a removal of item 2.
BoardChange edit(std::vector<std::int64_t> changed, std::vector<std::int64_t> added = {},
                 std::vector<std::int64_t> removed = {})
{
    return BoardChange{BoardChange::Kind::edit, std::move(changed), std::move(added), std::move(removed)};
}

// Returns a changed copy and leaves the document alone; the caller passes it to a live update. The
// id must exist, since the item is dereferenced unchecked.
BoardItem movedTo(BoardDocument& document, std::int64_t id, double x)
{
    BoardItem item = *document.item(id);
    item.position = ItemPosition::canvas(x, 0);
    return item;
}

} // namespace

// Undoing a deletion reports the id as added and redoing it as removed again. The live update is
// given 2, 99, 1 and announces 1, 2: the unknown id is left out and the order is not that of the
// call. A refused edit, an update without a match and an unchanged title announce nothing.
TEST(BoardChange, EachChangeOfTheBoardIsAnnouncedOnceWithWhatItTouched)
{
    // A position that is not a number makes the commit below a refused edit.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(BoardDocument&)> act;
        std::vector<BoardChange> expected;
    };
    const std::vector<Case> cases{
        {"a move of two items",
         [](BoardDocument& d) {
             d.moveItems({1, 2}, false, {5, 0});
         },
         {edit({1, 2})}},
        {"an insertion", [](BoardDocument& d) { d.insertItem(noteAt(7, 900, 0)); }, {edit({}, {7})}},
        {"a deletion",
         [](BoardDocument& d) {
             d.setSelection({2});
             d.deleteSelection();
         },
         {edit({}, {}, {2})}},
        {"a deletion undone and redone",
         [](BoardDocument& d) {
             d.setSelection({2});
             d.deleteSelection();
             d.undo();
             d.redo();
         },
         {edit({}, {}, {2}), edit({}, {2}), edit({}, {}, {2})}},
        {"a live update of three items, one unknown",
         [](BoardDocument& d) {
             d.updateItems({movedTo(d, 2, 40), noteAt(99, 0, 0), movedTo(d, 1, 10)});
         },
         {BoardChange::ofLive({1, 2})}},
        {"a live update that replaces nothing", [](BoardDocument& d) { d.updateItems({noteAt(99, 0, 0)}); }, {}},
        {"a refused edit",
         [](BoardDocument& d) {
             BoardEdit bad;
             BoardItem item = *d.item(1);
             item.position = ItemPosition::canvas(nan, 0);
             bad.setChange(1, *d.item(1), item);
             d.commit(bad);
         },
         {}},
        {"a new title", [](BoardDocument& d) { d.retitle(QStringLiteral("Renamed")); }, {BoardChange::ofTitle()}},
        {"the same title", [](BoardDocument& d) { d.retitle(d.board().title); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case, with the log connected after construction, so just the
        // case's own action is recorded.
        TestDocument doc(boardWith({noteAt(1, 0, 0), noteAt(2, 300, 0)}));
        ChangeLog log(*doc);
        c.act(*doc);
        EXPECT_EQ(log.changes, c.expected);
    }
}

// A listener that redraws from the signal must find the board laid out anew.
TEST(BoardChange, ListenersSeeTheLayoutAndRevisionOfTheChangedBoard)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0)}));
    std::vector<bool> laidOut;
    std::vector<std::int64_t> revisions;
    QObject::connect(&*doc, &BoardDocument::boardChanged, &*doc, [&](const BoardChange& change) {
        // Read inside the signal handler, so the checks see the layout as a listener would, not as
        // it is after the call returns.
        const auto& layouts = doc->layout().layouts;
        for (const std::int64_t id : change.added)
            laidOut.push_back(layouts.contains(id));
        for (const std::int64_t id : change.removed)
            laidOut.push_back(!layouts.contains(id));
        for (const std::int64_t id : change.changed) {
            const auto* at = doc->item(id)->position.get<ItemPosition::Canvas>();
            // A note's canvas position is the center of its layout, so the two must agree at once;
            // a stale layout would still show the old center. The null check covers items without
            // a canvas position.
            laidOut.push_back(at && layouts.at(id).center == Point{at->x, at->y});
        }
        revisions.push_back(doc->revision());
    });
    doc->insertItem(noteAt(2, 400, 0));
    doc->moveItems({1}, false, {30, 0});
    doc->updateItem(movedTo(*doc, 1, 70));
    doc->undo(); // the move back: the live update left no history
    doc->undo(); // the insertion taken back
    // Five changes, one id each: insertion, move, live update, the move undone and the insertion
    // undone. Each raises the revision by one, live updates and undo included.
    EXPECT_EQ(laidOut, (std::vector<bool>{true, true, true, true, true}));
    EXPECT_EQ(revisions, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
}
