#include "BoardDocumentFixtures.h"

#include "core/Document/Layout/DocumentGeometry.h"

#include <gtest/gtest.h>

#include <random>

using namespace zuvo;
using namespace zuvo::documenttest;

namespace {

// Frames inside frames, notes in them and on the board, an orphan, an id held by
// two items, and connectors between all of them (one with both ends on one
// note, one free, one whose end is on a missing item).
Board nestedBoard()
{
    std::vector<BoardItem> items{
        frameAt(1, 0, 0, 800, 600),      childOf(2, 1, 100, 100),
        childOf(3, 1, 300, 200, 80, 40), childOf(4, 1, 600, 400, 300, 200, QStringLiteral("frame")),
        childOf(5, 4, 50, 50),           childOf(6, 999, 20, 20)};
    for (std::int64_t id = 10; id < 20; ++id) {
        BoardItem note = noteAt(id, 1000 + 150 * (id - 10), 300 * (id % 3), 100, 60);
        note.rotation = 15.0 * (id % 4);
        items.push_back(note);
    }
    items.push_back(noteAt(10, 5000, 5000)); // a second item with id 10
    const std::pair<std::int64_t, std::int64_t> joins[] = {{2, 3},  {3, 5},  {5, 10},  {10, 11}, {12, 12},
                                                           {1, 13}, {4, 14}, {2, 999}, {15, 16}, {17, 6}};
    std::int64_t id = 30;
    for (const auto& [from, to] : joins)
        items.push_back(connectorBetween(id++, from, to));
    items.push_back(freeConnector(id++, {-500, -500}, {-100, -50}));
    return boardWith(std::move(items));
}

void expectSameCulling(const CullingIndex& live, const CullingIndex& rebuilt, const CanvasLayout& layout)
{
    ASSERT_EQ(live.size(), rebuilt.size());
    for (const auto& [id, box] : itemBoundingBoxes(layout)) {
        ASSERT_TRUE(live.bounds(id));
        EXPECT_EQ(*live.bounds(id), box) << id;
    }
    for (const auto& [id, box] : connectorBoundingBoxes(layout)) {
        ASSERT_TRUE(live.bounds(id));
        EXPECT_EQ(*live.bounds(id), box) << id;
    }
    for (double x = -1000; x < 4000; x += 450)
        for (double y = -1000; y < 1500; y += 350)
            ASSERT_EQ(live.query(Rect(x, y, 400, 300)), rebuilt.query(Rect(x, y, 400, 300))) << x << ", " << y;
}

void expectMatchesRebuild(const BoardDocument& doc)
{
    const CanvasLayout rebuilt(doc.board());
    ASSERT_TRUE(doc.layout() == rebuilt);
    expectSameCulling(doc.cullingIndex(), buildCullingIndex(rebuilt), rebuilt);
}

} // namespace

// Random live gestures of every kind (resize, rotate, group resize and rotation,
// connector end drags that attach and detach), with undo between them: after
// every step the layout and culling index equal those rebuilt from the board.
TEST(LiveGeometry, EveryGestureStepEqualsAFullRebuild)
{
    TestDocument doc(nestedBoard());
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0, 1);
    // Every placed item (the orphan 6 has no place).
    const std::vector<std::int64_t> transformable{1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 16, 17};
    const auto pick = [&](const std::vector<std::int64_t>& ids) { return ids[random() % ids.size()]; };
    ASSERT_FALSE(doc->layout().layouts.contains(6));
    for (int gesture = 0; gesture < 40; ++gesture) {
        switch (gesture % 4) {
        case 0: {
            const std::int64_t id = pick(transformable);
            doc->beginTransform(id);
            const ItemLayout start = doc->layout().layouts.at(id);
            for (int step = 1; step <= 4; ++step) {
                if (unit(random) < 0.5)
                    doc->resizeItem(id, start.center + Point{10.0 * step, 5.0 * step},
                                    {start.size.width + 20 * step, start.size.height + 7 * step});
                else
                    doc->rotateItem(id, 33.0 * step);
                SCOPED_TRACE(testing::Message() << "item " << id << " step " << step);
                expectMatchesRebuild(*doc);
            }
            doc->endTransform(id);
            break;
        }
        case 1: {
            doc->setSelection({pick(transformable), pick(transformable), pick(transformable)});
            doc->beginGroupTransform();
            const auto box = doc->groupBounds();
            for (int step = 1; step <= 3 && box; ++step) {
                if (step % 2)
                    doc->resizeGroup(*box,
                                     Rect(box->minX(), box->minY(), box->width() * (1 + 0.2 * step), box->height()));
                else
                    doc->rotateGroup(box->center(), 20.0 * step);
                SCOPED_TRACE(testing::Message() << "group step " << step);
                expectMatchesRebuild(*doc);
            }
            doc->endGroupTransform();
            break;
        }
        case 2: {
            const std::int64_t id = 30 + static_cast<std::int64_t>(random() % 11);
            doc->beginEndpointDrag(id, gesture % 8 == 2 ? ConnectorSide::start : ConnectorSide::end);
            for (int step = 0; step < 4; ++step) {
                const ItemLayout& over = doc->layout().layouts.at(pick(transformable));
                // Over an item (attaching to it) or far from every item (free).
                const Point at = step == 3 ? Point{-3000, -3000} : over.center;
                doc->updateEndpointDrag(at, 1);
                SCOPED_TRACE(testing::Message() << "connector " << id << " step " << step);
                expectMatchesRebuild(*doc);
            }
            doc->endEndpointDrag();
            break;
        }
        default:
            doc->undo();
            expectMatchesRebuild(*doc);
        }
    }
}

// A live step lays out only the item, what it contains and the connectors
// attached to any of them.
TEST(LiveGeometry, ResizeStepLaysOutOnlyWhatDependsOnTheItem)
{
    struct Case {
        std::int64_t id;
        LiveGeometry::Counts counts;
    };
    // Frame 1 holds 2, 3, 4 and (through 4) 5; connectors 30–36 touch them.
    const Case cases[] = {{1, {5, 6}}, {4, {2, 3}}, {11, {1, 1}}, {12, {1, 1}}, {17, {1, 1}}};
    for (const Case& c : cases) {
        TestDocument doc(nestedBoard());
        doc->beginTransform(c.id);
        const ItemLayout start = doc->layout().layouts.at(c.id);
        ASSERT_TRUE(doc->resizeItem(c.id, start.center, {start.size.width + 10, start.size.height}));
        EXPECT_EQ(doc->lastLiveCounts(), c.counts) << c.id;
        expectMatchesRebuild(*doc);
    }
}
