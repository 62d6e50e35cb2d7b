/*
 * Checks where a connector's ends land on items and which way the line leaves them. The tests
 * start with one box and its relative points, anchors and outline, move on to
 * CanvasLayout::connectorEnds, which turns a stored connector and a layout map into two placed
 * ends, and finish with the reverse step, from a board position to an item and a relative point.
 * Relative points run from 0 to 1 across the unturned box, y downwards.
 */
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/ConnectorGeometry.h"

#include "core/Document/GeometryTestItems.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using namespace geometrytest;

// Items are built around their centre: a box 100 wide at x 0 spans -50 to 50, which the expected
// numbers rely on.
ItemLayout box(Point center, Size size, double rotation = 0, ShapeKind shape = ShapeKind::rectangle)
{
    return ItemLayout{center, size, rotation, 1, false, shape};
}

void expectDirection(const std::optional<Point>& actual, const std::optional<Point>& expected)
{
    // Must be an ASSERT, since a mismatch would otherwise dereference an empty optional. It ends
    // this helper but not the calling test.
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (actual)
        expectNear(*actual, *expected, 1e-12);
}

TEST(ConnectorAttachment, AttachedEndTurnsWithItsItem)
{
    const auto flat = attachedEndPoint(box({0, 0}, {100, 50}), Point{1, 0.5}, std::nullopt);
    ASSERT_TRUE(flat.has_value());
    expectNear(flat->point, {50, 0});
    expectDirection(flat->direction, Point{1, 0});

    // A quarter turn takes the offset (50, 0) to (0, 50), so positive angles turn +x towards +y,
    // and the exit direction turns with the point.
    const auto turned = attachedEndPoint(box({0, 0}, {100, 50}, 90), Point{1, 0.5}, std::nullopt);
    ASSERT_TRUE(turned.has_value());
    expectNear(turned->point, {0, 50});
    expectDirection(turned->direction, Point{0, 1});
}

TEST(ConnectorAttachment, ExitDirectionComesFromTheNearestSide)
{
    struct Case {
        Point relative;
        std::optional<Point> direction;
    };
    // The nearest side decides, but only if it is near enough: {0.25, 0.5} is 0.25 from the left
    // and gets a direction, {0.3, 0.5} is 0.3 away and gets none.
    const Case cases[] = {
        {{0.5, 0.5}, std::nullopt}, // every side half a box away
        {{0.2, 0.2}, Point{0, -1}}, // top and left tie: top wins
        {{0.9, 0.5}, Point{1, 0}},  {{0.5, 0.76}, Point{0, 1}}, {{0.25, 0.5}, Point{-1, 0}}, {{0.3, 0.5}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative.x);
        expectDirection(anchorDirection(box({0, 0}, {100, 100}), c.relative), c.direction);
    }
}

TEST(ConnectorAttachment, AnchorsDependOnTheShape)
{
    // Anchors are compared exactly and in the order top, right, bottom, left.
    EXPECT_EQ(shapeAnchors(ShapeKind::ellipse), (std::array<Point, 4>{{{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}}}));
    EXPECT_EQ(shapeAnchors(ShapeKind::triangle),
              (std::array<Point, 4>{{{0.5, 0}, {0.75, 0.5}, {0.5, 1}, {0.25, 0.5}}}));
    EXPECT_EQ(shapeAnchors(ShapeKind::rightArrow),
              (std::array<Point, 4>{{{0.5, 0.25}, {1, 0.5}, {0.5, 0.75}, {0, 0.5}}}));
    EXPECT_EQ(shapeOutline(ShapeKind::rightArrow).size(), 7u);
    EXPECT_EQ(shapeOutline(ShapeKind::cloud), unitCirclePoints());
    const auto& circle = unitCirclePoints();
    // 64 points make a full turn, so index 16 is a quarter turn, from the right-hand point to the
    // bottom one.
    ASSERT_EQ(circle.size(), 64u);
    expectNear(circle[0], {1, 0.5});
    expectNear(circle[16], {0.5, 1});
}

TEST(ConnectorEnds, UnpointedEndsJoinTheClosestAnchors)
{
    const LayoutMap layouts{{1, box({0, 0}, {100, 100})}, {2, box({300, 0}, {100, 100})}};
    // Neither end names a point on its item, so anchors are picked: (50, 0) and (250, 0) are the
    // closest pair, 200 apart.
    const Connector connector{attachedEnd(1), attachedEnd(2), {}, {}};
    const auto ends = CanvasLayout::connectorEnds(connector, nullptr, {}, layouts, {0, 0});
    ASSERT_TRUE(ends.has_value());
    expectNear(ends->start.point, {50, 0});
    expectNear(ends->end.point, {250, 0});
    expectDirection(ends->start.direction, Point{1, 0});
    expectDirection(ends->end.direction, Point{-1, 0});
}

TEST(ConnectorEnds, UnpointedEndFacesTheOtherEndOrTheNearestWaypoint)
{
    const LayoutMap layouts{{1, box({0, 0}, {100, 100})}};
    // The other end is a free point below the item.
    const Connector towardsFree{attachedEnd(1), freeEnd(0, 500), {}, {}};
    const auto ends = CanvasLayout::connectorEnds(towardsFree, nullptr, {}, layouts, {0, 0});
    ASSERT_TRUE(ends.has_value());
    expectNear(ends->start.point, {0, 50});
    expectNear(ends->end.point, {0, 500});
    EXPECT_FALSE(ends->end.direction.has_value());

    // With waypoints the start faces the first one and the end the last one.
    const Connector viaWaypoints{attachedEnd(1), attachedEnd(1), waypointList({{-400, 0}, {0, -400}}), {}};
    // Both ends sit on item 1 yet differ: (-400, 0) draws the start to the left anchor, (0, -400)
    // the end to the top one.
    const auto routed = CanvasLayout::connectorEnds(viaWaypoints, nullptr, {}, layouts, {0, 0});
    ASSERT_TRUE(routed.has_value());
    expectNear(routed->start.point, {-50, 0});
    expectNear(routed->end.point, {0, -50});
    // A waypoint list passed in replaces the connector's own.
    const std::vector<Point> override{{400, 0}};
    // A single waypoint is both first and last, so both ends take the right anchor.
    const auto replaced = CanvasLayout::connectorEnds(viaWaypoints, &override, {}, layouts, {0, 0});
    ASSERT_TRUE(replaced.has_value());
    expectNear(replaced->start.point, {50, 0});
    expectNear(replaced->end.point, {50, 0});
}

TEST(ConnectorEnds, EndOnAnItemWithoutLayoutUsesItsStoredNumbers)
{
    const Connector stored{freeEnd(10, 10), attachedEnd(7, 0.5, 0.5), {}, {}};
    // With no layout for item 7, its 0.5, 0.5 is read as a plain board position, and without a box
    // there is no side to give a direction.
    const auto ends = CanvasLayout::connectorEnds(stored, nullptr, {}, {}, {0, 0});
    ASSERT_TRUE(ends.has_value());
    expectNear(ends->end.point, {0.5, 0.5});
    EXPECT_FALSE(ends->end.direction.has_value());

    const Connector unplaceable{freeEnd(10, 10), attachedEnd(7), {}, {}};
    // One end that cannot be placed empties the whole result, even though the other end is fine.
    EXPECT_FALSE(CanvasLayout::connectorEnds(unplaceable, nullptr, {}, {}, {0, 0}).has_value());
    const Connector halfStored{ConnectorEnd{10.0, std::nullopt, std::nullopt}, freeEnd(0, 0), {}, {}};
    EXPECT_FALSE(CanvasLayout::connectorEnds(halfStored, nullptr, {}, {}, {0, 0}).has_value());
}

TEST(ConnectorEnds, MovedItemsAreShiftedByTheOffset)
{
    const LayoutMap layouts{{1, box({0, 0}, {100, 100})}, {2, box({300, 0}, {100, 100})}};
    const Connector connector{attachedEnd(1, 1, 0.5), attachedEnd(2, 0, 0.5), {}, {}};
    // Only item 2 is listed as moved, so the offset lifts the end's y from 0 to 100 and leaves the
    // start alone.
    const auto ends = CanvasLayout::connectorEnds(connector, nullptr, {2}, layouts, {0, 100});
    ASSERT_TRUE(ends.has_value());
    expectNear(ends->start.point, {50, 0});
    expectNear(ends->end.point, {250, 100});
}

TEST(ConnectorAttachPoint, SnapsToAnAnchorOrTheOutline)
{
    const ItemLayout layout = box({0, 0}, {200, 100});
    // (110, 0) is 10 from the right anchor at (100, 0), within the snap distance of 14.
    expectNear(attachPoint(layout, {110, 0}, 14), {1, 0.5});
    // 30 above the top edge and 40 left of the top anchor: clamped onto the outline.
    expectNear(attachPoint(layout, {-40, -80}, 14), {0.3, 0});
    // Inside, far from the anchors: the nearest outline point.
    expectNear(attachPoint(layout, {-60, 40}, 14), {0.2, 1});
    // Turned items are measured in their own frame.
    expectNear(attachPoint(box({0, 0}, {200, 100}, 90), {0, 110}, 14), {1, 0.5});
}

TEST(ConnectorAttachPoint, NearestOutlinePointFollowsTheShape)
{
    // The corner is equally far from (0.5, 0) and (0, 0.5), so it lands halfway along that edge.
    expectNear(nearestOutlinePoint(ShapeKind::diamond, {0, 0}, {100, 100}), {0.25, 0.25});
    expectNear(nearestOutlinePoint(ShapeKind::ellipse, {0.5, 0.9}, {100, 100}), {0.5, 1}, 0.01);
    // A box without height gives the point back unchanged.
    expectNear(nearestOutlinePoint(ShapeKind::rectangle, {0.5, 0.4}, {100, 0}), {0.5, 0.4});
    // Each segment yields one point; the second has no length and yields its own position.
    EXPECT_EQ(closestPointOnSegment({{0, 0}, {10, 0}, {10, 0}}, {5, 5}), (std::vector<Point>{{5, 0}, {10, 0}}));
    EXPECT_TRUE(closestPointOnSegment({{1, 1}}, {0, 0}).empty());
}

TEST(ConnectorAttachCandidates, ContainedItemWinsAndFramesCountOnlyNearTheirOutline)
{
    const AttachCandidate frameCandidate{1, box({0, 0}, {1000, 1000}), true};
    const AttachCandidate note{2, box({0, 0}, {100, 100}), false};
    const std::vector<AttachCandidate> candidates{frameCandidate, note};

    // (10, 10) lies in both boxes, but the frame's interior does not count.
    const auto inside = findAttachCandidate(candidates, {10, 10}, 14, 14);
    ASSERT_TRUE(inside.has_value());
    EXPECT_EQ(inside->id, 2);

    const auto nearNote = findAttachCandidate(candidates, {60, 0}, 14, 14);
    ASSERT_TRUE(nearNote.has_value());
    EXPECT_EQ(*nearNote, (AttachTarget{2, {1, 0.5}}));

    // 5 inside the frame's right side at 500. The right anchor is 200 away, so the outline point
    // is used: 0.5 + 200 / 1000 = 0.7.
    const auto nearFrameEdge = findAttachCandidate(candidates, {495, 200}, 14, 14);
    ASSERT_TRUE(nearFrameEdge.has_value());
    EXPECT_EQ(nearFrameEdge->id, 1);
    expectNear(nearFrameEdge->point, {1, 0.7});

    EXPECT_FALSE(findAttachCandidate(candidates, {300, 300}, 14, 14).has_value()); // deep inside the frame only
    EXPECT_FALSE(findAttachCandidate({}, {0, 0}, 14, 14).has_value());
    // A box without width is no target, even with the point at its centre.
    EXPECT_FALSE(findAttachCandidate({{3, box({0, 0}, {0, 100}), false}}, {0, 0}, 14, 14).has_value());
}

} // namespace
} // namespace zuvo
