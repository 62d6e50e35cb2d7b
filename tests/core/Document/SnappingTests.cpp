/*
 * Checks how dragged rectangles and resize points snap to the edges and centre lines of candidate
 * rectangles. The basic step picks the smallest offset from a list of values to a list of targets
 * within a threshold. Moving applies it once per axis to the lines of the whole rectangle, and
 * resizing applies it to a single point. Guides are then derived from the snapped geometry, so
 * they show each alignment that holds afterwards and not just the one that caused the snap.
 */
#include "core/Document/Gestures/Snapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace zuvo {
// Readable guides in failure messages.
void PrintTo(const SnapGuide& g, std::ostream* os)
{
    *os << (g.axis == SnapGuide::Axis::vertical ? "vertical" : "horizontal") << " at " << g.position << " from "
        << g.start << " to " << g.end;
}
} // namespace zuvo

using namespace zuvo;

namespace {

using Axis = SnapGuide::Axis;

// The expected offset is target minus value, so a negative one moves left or up. Zero also stands
// for no snap.
struct OffsetCase {
    const char* name;
    std::vector<double> values;
    std::vector<double> targets;
    double threshold;
    double expected;
};

// Names each case in test listings by what it checks, not by its bytes.
void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

class BestSnapOffsetTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(BestSnapOffsetTest, TakesNearestQualifyingDifference)
{
    const OffsetCase& c = GetParam();
    EXPECT_DOUBLE_EQ(bestSnapOffset(c.values, c.targets, c.threshold), c.expected) << c.name;
}

// The threshold itself is included, and ties go to the pair met first, with values as the outer
// loop: 3 to 0 gives -3 before 97 to 100 gives 3. In the last two cases the threshold is infinite,
// so a plain comparison would accept an infinite difference; it has to be excluded for not being
// finite.
INSTANTIATE_TEST_SUITE_P(
    Cases, BestSnapOffsetTest,
    ::testing::Values(OffsetCase{"exactly the threshold snaps", {0}, {6}, 6, 6},
                      OffsetCase{"just above the threshold does not", {0}, {6.0001}, 6, 0},
                      OffsetCase{"negative direction", {10}, {4}, 6, -6},
                      OffsetCase{"nearest wins", {0}, {5, -2, 3}, 6, -2},
                      OffsetCase{"equal distance keeps the first target", {0}, {3, -3}, 6, 3},
                      OffsetCase{"earlier value wins a tie", {3, 97}, {0, 100}, 6, -3},
                      OffsetCase{"no values", {}, {1}, 6, 0}, OffsetCase{"no targets", {1}, {}, 6, 0},
                      OffsetCase{"zero threshold needs equality", {2, 5}, {5}, 0, 0},
                      OffsetCase{"overflowing difference never qualifies", {-1e308}, {1e308}, INFINITY, 0},
                      OffsetCase{"infinite target never qualifies", {0}, {INFINITY}, INFINITY, 0}));

// The order matters because ties are settled by whichever pair comes first. An empty list on one
// side gives no pairs.
TEST(SnapPairs, FirstListOutermost)
{
    const auto pairs = snapPairs({1, 2}, {10, 20, 30});
    const std::vector<std::pair<double, double>> expected{{1, 10}, {1, 20}, {1, 30}, {2, 10}, {2, 20}, {2, 30}};
    EXPECT_EQ(pairs, expected);
    EXPECT_TRUE(snapPairs({}, {1}).empty());
}

TEST(SnapLines, MinMidMaxOfStandardisedRect)
{
    // A negative width extends to the left, so the lines must come from the standardised
    // rectangle, or the smallest and largest would be swapped.
    const Rect r(10, 20, -4, 8); // spans x 6..10
    EXPECT_EQ(verticalSnapLines(r), (std::vector<double>{6, 8, 10}));
    EXPECT_EQ(horizontalSnapLines(r), (std::vector<double>{20, 24, 28}));
}

TEST(SnapMove, SnapsRightEdgeOntoCandidateLeftEdge)
{
    // The right edge at 100 is 4 short of the candidate's left edge at 104. Vertically the nearest
    // lines are 150 apart, far over the threshold of 6, so dy stays 0.
    const SnapMoveResult r = snapMove({Rect(104, 200, 50, 50)}, Rect(0, 0, 100, 50), 6);
    EXPECT_DOUBLE_EQ(r.dx, 4);
    EXPECT_DOUBLE_EQ(r.dy, 0);
    ASSERT_EQ(r.guides.size(), 1u);
    // The guide covers both rectangles along the line, from the moved one's top at 0 to the
    // candidate's bottom at 250.
    EXPECT_EQ(r.guides[0], (SnapGuide{Axis::vertical, 104, 0, 250}));
}

TEST(SnapMove, EarlierMovingLineWinsEqualDistance)
{
    // minX is 3 right of one candidate's maxX, maxX 3 left of another's minX.
    const SnapMoveResult r = snapMove({Rect(-100, 500, 97, 10), Rect(103, 900, 10, 10)}, Rect(0, 0, 100, 10), 6);
    // The left edge is tried before the right edge, so -3 wins over 3.
    EXPECT_DOUBLE_EQ(r.dx, -3);
}

TEST(SnapMove, NoCandidatesGiveNothing)
{
    const SnapMoveResult r = snapMove({}, Rect(0, 0, 10, 10), 6);
    EXPECT_EQ(r.dx, 0);
    EXPECT_EQ(r.dy, 0);
    EXPECT_TRUE(r.guides.empty());
}

TEST(SnapMove, AxesSnapIndependently)
{
    // The right edge goes from 100 to 102 and the bottom edge from 50 to 53, each by its own
    // offset.
    const SnapMoveResult r = snapMove({Rect(102, 53, 20, 20)}, Rect(0, 0, 100, 50), 6);
    EXPECT_DOUBLE_EQ(r.dx, 2);
    EXPECT_DOUBLE_EQ(r.dy, 3);
    // Both shifts are applied before the guides are measured: the vertical one starts at 3, the
    // shifted top, and the horizontal one at 2, the shifted left edge.
    EXPECT_EQ(r.guides, (std::vector<SnapGuide>{{Axis::vertical, 102, 3, 73}, {Axis::horizontal, 53, 2, 122}}));
}

TEST(SnapMove, GuidesShowAlignmentsThatWereNotSnappedTo)
{
    // The first candidate pulls the left edge; the second shares the snapped
    // rectangle's centre line without being the source of the snap.
    const std::vector<Rect> candidates{Rect(12, 300, 10, 10), Rect(22, -200, 20, 10)};
    // After the shift by 2 the moving lines are at 12, 32 and 52. The line at 12 meets the first
    // candidate's left edge, and the one at 32 meets the second candidate's centre.
    const SnapMoveResult r = snapMove(candidates, Rect(10, 0, 40, 20), 6);
    EXPECT_DOUBLE_EQ(r.dx, 2);
    EXPECT_EQ(r.guides, (std::vector<SnapGuide>{{Axis::vertical, 12, 0, 310}, {Axis::vertical, 32, -200, 20}}));
}

TEST(SnapMove, EveryCoincidingPairGivesOneGuide)
{
    // Same size and place: three vertical and three horizontal coincidences per
    // candidate, not deduplicated across candidates.
    const std::vector<Rect> candidates{Rect(0, 0, 10, 10), Rect(0, 0, 10, 10)};
    const SnapMoveResult r = snapMove(candidates, Rect(0, 0, 10, 10), 6);
    EXPECT_EQ(r.guides.size(), 12u);
    EXPECT_EQ(r.guides[0], (SnapGuide{Axis::vertical, 0, 0, 10}));
    // Index 3 is already horizontal, so guides are grouped by candidate, with the three vertical
    // ones first in each group.
    EXPECT_EQ(r.guides[3], (SnapGuide{Axis::horizontal, 0, 0, 10}));
}

// The right edge at 100 differs from the candidate's left edge by 0.0009 in the first call and by
// 0.002 in the second, so only the first counts as aligned.
TEST(SnapMove, CoincidenceIsStrictlyBelowOneThousandth)
{
    // Threshold 0 so nothing shifts; only coincidence decides the guides.
    EXPECT_EQ(snapMove({Rect(100.0009, 500, 10, 10)}, Rect(0, 0, 100, 10), 0).guides.size(), 1u);
    EXPECT_TRUE(snapMove({Rect(100.002, 500, 10, 10)}, Rect(0, 0, 100, 10), 0).guides.empty());
}

TEST(SnapMove, ExtremeGeometryStaysFinite)
{
    // Adding position and size gives 2e308 for the second candidate, which overflows to infinity.
    // Null rectangles and an infinite threshold are mixed in, so each such line has to be dropped
    // before it reaches an offset or a guide.
    const std::vector<Rect> candidates{Rect(1e300, 1e300, 1e300, 1e300), Rect(1e308, 0, 1e308, 0), Rect::null(),
                                       Rect(0, 0, 0, 0)};
    for (const Rect& moving :
         {Rect(0, 0, 0, 0), Rect(-1e308, -1e308, 1e308, 1e308), Rect(1e300, 1e300, 1e300, 1e300), Rect::null()}) {
        for (double threshold : {6.0, 1e300, double(INFINITY)}) {
            const SnapMoveResult r = snapMove(candidates, moving, threshold);
            EXPECT_TRUE(std::isfinite(r.dx) && std::isfinite(r.dy));
            for (const SnapGuide& g : r.guides)
                EXPECT_TRUE(std::isfinite(g.position) && std::isfinite(g.start) && std::isfinite(g.end));
        }
    }
}

TEST(SnapResize, PointLeftOfEdgeMovesOntoIt)
{
    // The two flags enable snapping in x and in y. Here x goes from 95 to 100, while y 200 is too
    // far from the candidate's lines at 50, 70 and 90 to move.
    const SnapResizeResult r = snapResize({Rect(100, 50, 40, 40)}, true, true, {95, 200}, 6);
    EXPECT_EQ(r.point, (Point{100, 200}));
    // The point lies below the candidate, so the guide runs from its top to the point.
    EXPECT_EQ(r.guides, (std::vector<SnapGuide>{{Axis::vertical, 100, 50, 200}}));

    // With the point above the candidate, the guide runs from the point at 10 down to the
    // candidate's bottom at 90.
    const SnapResizeResult above = snapResize({Rect(100, 50, 40, 40)}, true, true, {95, 10}, 6);
    EXPECT_EQ(above.guides, (std::vector<SnapGuide>{{Axis::vertical, 100, 10, 90}}));
}

TEST(SnapResize, DisabledAxisNeverMovesNorGuides)
{
    const std::vector<Rect> candidates{Rect(100, 50, 40, 40)};
    // The x value 98 is within reach of the edge at 100, so only the flag keeps it in place. The
    // guide starts at this unsnapped x.
    const SnapResizeResult r = snapResize(candidates, false, true, {98, 52}, 6);
    EXPECT_EQ(r.point, (Point{98, 50}));
    EXPECT_EQ(r.guides, (std::vector<SnapGuide>{{Axis::horizontal, 50, 98, 140}}));

    // The point already lies on both lines, so guides would appear here if disabled axes were
    // still checked for alignment.
    const SnapResizeResult none = snapResize(candidates, false, false, {100, 50}, 6);
    EXPECT_EQ(none.point, (Point{100, 50}));
    EXPECT_TRUE(none.guides.empty());
}

TEST(SnapResize, AtMostOneGuidePerAxisAndCandidate)
{
    // A zero-width candidate has minX = midX = maxX: still one vertical guide.
    const SnapResizeResult r = snapResize({Rect(10, 0, 0, 30), Rect(10, 100, 0, 5)}, true, false, {11, 40}, 6);
    EXPECT_EQ(r.point, (Point{10, 40}));
    // Both candidates lie on the line x = 10, so each gets its own guide: one from its top at 0
    // down to the point at 40, the other from the point down to its bottom at 105.
    EXPECT_EQ(r.guides, (std::vector<SnapGuide>{{Axis::vertical, 10, 0, 40}, {Axis::vertical, 10, 40, 105}}));
}

TEST(SnapResize, ExtremeGeometryStaysFinite)
{
    const std::vector<Rect> candidates{Rect(1e308, 1e308, 1e308, 1e308), Rect::null()};
    // The offset to the near edge would be 2e308, which overflows, and the infinite threshold does
    // not let it qualify. The point must come back unchanged and without guides.
    const SnapResizeResult r = snapResize(candidates, true, true, {-1e308, -1e308}, INFINITY);
    EXPECT_EQ(r.point, (Point{-1e308, -1e308}));
    EXPECT_TRUE(r.guides.empty());
}

} // namespace
