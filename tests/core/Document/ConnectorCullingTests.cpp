/*
 * Checks connectorMeetsRect, which tells whether a connector's path comes near enough to a view
 * rectangle, by a table of paths with the expected answer for each.
 */
#include "core/Document/Layout/DocumentGeometry.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zuvo;

namespace {

struct Case {
    const char* name;
    std::vector<Point> path;
    Rect view;
    bool meets;
};

} // namespace

// The path's segments, not its box, decide: each case's box meets the view
// except where said.
TEST(ConnectorCulling, SegmentsWithinTheMarginOfTheViewMeetIt)
{
    // The cases fix the margin at 8 units: a line at y = 208 still meets the bottom edge at 200
    // and one at 208.5 does not, and on the left x = 92 meets the edge at 100 while 91 does not.
    const Rect view(100, 100, 100, 100); // 100..200 both ways
    const Case cases[] = {
        {"diagonal passing the view's corner", {{0, 150}, {150, 400}}, view, false},
        {"diagonal through the view", {{0, 0}, {300, 300}}, view, true},
        {"elbow around the view", {{50, 50}, {250, 50}, {250, 250}}, view, false},
        {"elbow whose last leg crosses", {{50, 50}, {250, 50}, {250, 250}, {150, 250}, {150, 150}}, view, true},
        {"segment just within the margin", {{0, 208}, {300, 208}}, view, true},
        {"segment just beyond the margin", {{0, 208.5}, {300, 208.5}}, view, false},
        {"vertical segment left of the view", {{91, 0}, {91, 300}}, view, false},
        {"vertical segment on the margin", {{92, 0}, {92, 300}}, view, true},
        {"path inside the view", {{120, 120}, {130, 140}}, view, true},
        {"one point inside", {{150, 150}}, view, true},
        {"one point outside", {{250, 250}}, view, false},
        {"no points", {}, view, false},
        {"a view given with a negative size", {{0, 0}, {300, 300}}, Rect(200, 200, -100, -100), true},
        {"a null view", {{0, 0}, {300, 300}}, Rect::null(), false},
    };
    // The case's name is printed on failure, since the loop would not otherwise show which path
    // went wrong.
    for (const Case& c : cases)
        EXPECT_EQ(connectorMeetsRect(c.path, c.view), c.meets) << c.name;
}
