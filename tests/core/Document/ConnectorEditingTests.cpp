/*
 * Covers dragging a connector's end, finding the item it would attach to, and editing captions. A
 * drag runs from beginEndpointDrag through updateEndpointDrag calls to endEndpointDrag: begin
 * keeps the connector's starting state, each update shows the end live, and only the end of the
 * drag records an edit and dirties the document. Caption edits go into the history at once, unless
 * they would change nothing.
 */
#include "BoardDocumentFixtures.h"

#include "core/Document/Connectors/ConnectorEditing.h"

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::documenttest;
using namespace std::chrono_literals;

namespace {

// The points span 96 each way. A stroke's box is 4 larger than its points, which matches the
// stored 100 × 100.
BoardItem strokeAt(std::int64_t id, double x, double y)
{
    BoardItem item = canvasItem(id, QStringLiteral("paint"), x, y, 100, 100);
    item.source = JSONObject{{"points", JSONArray{JSONObject{{"x", 0}, {"y", 0}}, JSONObject{{"x", 96}, {"y", 96}}}}};
    return item;
}

// The position and side are there to show that changing the text keeps a caption's other members.
JSONObject caption(const char* html) { return JSONObject{{"text", html}, {"position", 0.3}, {"side", "top"}}; }

} // namespace

TEST(ConnectorEndDrag, UpdateWithoutBeginDoesNothing)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0), freeConnector(2, {300, 0}, {600, 0})}));
    EXPECT_FALSE(doc->updateEndpointDrag({0, 0}, 1));
    EXPECT_EQ(doc->revision(), 0);
    doc->beginEndpointDrag(1, ConnectorSide::end); // not a connector: no drag
    EXPECT_FALSE(doc->endpointBase());
}

TEST(ConnectorEndDrag, OneGestureRecordsOneEdit)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0, 200, 100), freeConnector(2, {300, 300}, {600, 300})}));
    const Board original = doc->board();
    doc->beginEndpointDrag(2, ConnectorSide::end);

    // The note covers -100 to 100 by -50 to 50, so its right anchor is (100, 0), about 5 away. The
    // target's point is a fraction of the box: (1, 0.5) is the middle of the right side.
    const auto target = doc->updateEndpointDrag({105, 2}, 1); // near the note's right anchor
    ASSERT_TRUE(target);
    EXPECT_EQ(target->id, 1);
    EXPECT_EQ(target->point, (Point{1, 0.5}));
    // Far from any item there is no target, but the end still follows the pointer, so this update
    // raises the revision too.
    EXPECT_FALSE(doc->updateEndpointDrag({2000, 2000}, 1));
    ASSERT_TRUE(doc->updateEndpointDrag({0, 60}, 1)); // 10 below the bottom anchor
    EXPECT_EQ(doc->item(2)->connector->end, (ConnectorEnd{0.5, 1.0, 1}));
    EXPECT_EQ(doc->item(2)->connector->start, original.items[1].connector->start);
    EXPECT_EQ(doc->revision(), 3);
    EXPECT_FALSE(doc->hasUnsavedChanges());
    EXPECT_FALSE(doc.timer->isPending());
    EXPECT_FALSE(doc->history().canUndo());

    doc->endEndpointDrag();
    EXPECT_FALSE(doc->endpointBase());
    EXPECT_EQ(doc->history().undoStack.size(), 1u);
    EXPECT_TRUE(doc->hasUnsavedChanges());
    EXPECT_EQ(doc->revision(), 3); // the result is not applied again
    doc->undo();
    // One undo goes back past all three updates to the connector as it was when the drag began.
    EXPECT_EQ(doc->board(), original);
}

TEST(ConnectorEndDrag, OnAndOffAgainLeavesAFreeEndAtTheLastPoint)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0), freeConnector(2, {300, 300}, {600, 300})}));
    doc->beginEndpointDrag(2, ConnectorSide::start);
    doc->updateEndpointDrag({0, 0}, 1);
    // Leaving the note must clear the attachment and store world coordinates, not fractions of the
    // note's box.
    doc->updateEndpointDrag({-400, 10}, 1);
    doc->endEndpointDrag();
    EXPECT_EQ(doc->item(2)->connector->start, (ConnectorEnd{-400.0, 10.0, std::nullopt}));
}

TEST(ConnectorEndDrag, ADragThatEndsWhereItBeganRecordsNothing)
{
    TestDocument doc(boardWith({noteAt(1, 0, 0), freeConnector(2, {300, 300}, {600, 300})}));
    doc->beginEndpointDrag(2, ConnectorSide::end);
    doc->endEndpointDrag(); // a click on the knob
    doc->beginEndpointDrag(2, ConnectorSide::end);
    doc->updateEndpointDrag({0, 0}, 1);
    // Back at the stored end (600, 300) with nothing attached, the connector equals its starting
    // state, so there is no edit to record.
    doc->updateEndpointDrag({600, 300}, 1);
    doc->endEndpointDrag();
    EXPECT_FALSE(doc->history().canUndo());
    EXPECT_FALSE(doc->hasUnsavedChanges());
    EXPECT_FALSE(doc.timer->isPending());
}

TEST(AttachTarget, SkipsConnectorsAndStrokesAndFramesOnlyAtTheirOutline)
{
    TestDocument doc(boardWith(
        {frameAt(1, 0, 0, 1000, 1000), strokeAt(2, 0, 0), freeConnector(3, {-100, 0}, {100, 0}), noteAt(4, 300, 300)}));
    EXPECT_FALSE(doc->attachTarget({0, 0}, 1)); // inside the frame, on a stroke and a connector
    // The point lies 5 inside the frame's left edge at x = -500. It is moved onto that edge, and
    // its height becomes (100 + 500) / 1000 = 0.6.
    const auto edge = doc->attachTarget({-495, 100}, 1);
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->id, 1);
    EXPECT_NEAR(edge->point.x, 0, 1e-9);
    EXPECT_NEAR(edge->point.y, 0.6, 1e-9);
    // Note 4 lies within the frame and, unlike the frame, can be attached to from its interior.
    EXPECT_EQ(doc->attachTarget({300, 300}, 1)->id, 4);
    EXPECT_FALSE(doc->attachCandidate(*doc->item(2)));
    EXPECT_TRUE(doc->attachCandidate(*doc->item(1))->edgeOnly);
    EXPECT_FALSE(doc->attachTarget({300, 300}, 0));
}

TEST(Captions, SettingTheFirstCaption)
{
    BoardItem line = freeConnector(1, {0, 0}, {100, 0});
    // Two captions, so that replacing the first can be told apart from replacing the whole list.
    line.connector->captions = JSONArray{caption("<p>Old</p>"), caption("<p>Second</p>")};
    BoardItem bare = freeConnector(2, {0, 50}, {100, 50});
    BoardItem stringy = freeConnector(3, {0, 90}, {100, 90});
    stringy.connector->captions = JSONArray{JSONValue("just text")};
    TestDocument doc(boardWith({line, bare, stringy, noteAt(4, 500, 500)}));

    EXPECT_EQ(captionText(*doc->item(1)->connector), QStringLiteral("Old"));
    // The text is compared without its paragraph tags, so setting what is already shown is no
    // edit. The next two calls fail because item 4 is no connector and connector 2 has no caption
    // to remove.
    EXPECT_FALSE(doc->setCaptionText(1, QStringLiteral("Old")));
    EXPECT_FALSE(doc->setCaptionText(4, QStringLiteral("x")));
    EXPECT_FALSE(doc->setCaptionText(2, QString()));
    EXPECT_FALSE(doc->history().canUndo());

    ASSERT_TRUE(doc->setCaptionText(1, QStringLiteral("New")));
    const JSONArray& captions = doc->item(1)->connector->captions;
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captionText(*doc->item(1)->connector), QStringLiteral("New"));
    EXPECT_EQ(*captions[0].member(QStringLiteral("position")), JSONValue(0.3)); // other members kept
    EXPECT_EQ(*captions[0].member(QStringLiteral("side")), JSONValue("top"));
    EXPECT_EQ(captions[1], JSONValue(caption("<p>Second</p>")));

    ASSERT_TRUE(doc->setCaptionText(2, QStringLiteral("Added")));
    ASSERT_EQ(doc->item(2)->connector->captions.size(), 1u);
    // A caption added to a bare connector starts halfway along the line.
    EXPECT_EQ(*doc->item(2)->connector->captions[0].member(QStringLiteral("position")), JSONValue(0.5));

    ASSERT_TRUE(doc->setCaptionText(3, QStringLiteral("Object")));
    // A caption stored as plain text has no members to keep and is replaced by an object.
    EXPECT_TRUE(doc->item(3)->connector->captions[0].isObject());

    // Empty text removes the first caption, and the second moves up to become the one that
    // captionText reads.
    ASSERT_TRUE(doc->setCaptionText(1, QString()));
    EXPECT_EQ(doc->item(1)->connector->captions.size(), 1u);
    EXPECT_EQ(captionText(*doc->item(1)->connector), QStringLiteral("Second"));
}

TEST(Captions, CanonicallyEquivalentTextIsTheSame)
{
    BoardItem line = freeConnector(1, {0, 0}, {100, 0});
    line.connector->captions = JSONArray{caption("<p>Caf\xC3\xA9</p>")}; // é precomposed
    TestDocument doc(boardWith({line}));
    // The two spellings differ in code points but are the same text in Unicode terms, so no edit
    // is made.
    EXPECT_FALSE(doc->setCaptionText(1, QStringLiteral("Cafe\u0301"))); // e + combining acute
}

TEST(Captions, PolylineMidpointAndSegmentLengths)
{
    // The path is 10 + 30 = 40 long. Half of it, 20, uses up the first segment and goes 10 down
    // the second.
    EXPECT_EQ(polylineMidpoint({{0, 0}, {10, 0}, {10, 30}}), (Point{10, 10}));
    EXPECT_EQ(polylineMidpoint({{4, 5}}), (Point{4, 5}));
    // A path of zero length gives its point, with no division by the length.
    EXPECT_EQ(polylineMidpoint({{4, 5}, {4, 5}}), (Point{4, 5}));
    EXPECT_FALSE(polylineMidpoint({}));
    // A repeated point keeps its segment with length 0, so the list stays one shorter than the
    // points.
    EXPECT_EQ(segmentLengths({{0, 0}, {3, 4}, {3, 4}}), (std::vector<double>{5, 0}));
}
