// The traces' search by cells: after any run of additions, replacements and
// removals it finds what a scan of every trace finds, for strips, tiles and
// whole views, with traces of every size (some wider than the cells filed).
#include "ui/Canvas/Layers/LayerTraces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace zuvo {
namespace {

std::set<std::int64_t> scanned(const LayerTraces& traces, const std::vector<QRectF>& area)
{
    std::set<std::int64_t> ids;
    for (const LayerTrace& trace : traces.all())
        for (const QRectF& rect : area)
            if (rect.intersects(trace.extent))
                ids.insert(trace.id);
    return ids;
}

std::set<std::int64_t> searched(const LayerTraces& traces, const std::vector<QRectF>& area)
{
    std::set<std::int64_t> ids;
    std::size_t found = 0;
    for (const std::size_t i : traces.meeting(area)) {
        ids.insert(traces.all()[i].id);
        ++found;
    }
    EXPECT_EQ(found, ids.size()) << "a trace found twice";
    return ids;
}

TEST(LayerTraces, FindsWhatAScanFindsAcrossChanges)
{
    std::mt19937 dice(3);
    std::uniform_real_distribution<double> place(-3000, 3000), small(0, 60), large(0, 9000);
    std::uniform_int_distribution<int> pick(1, 1500), action(0, 9);
    const auto extent = [&] {
        const bool wide = action(dice) == 0;
        const double w = wide ? large(dice) : small(dice);
        const double h = wide ? large(dice) : small(dice);
        return QRectF(place(dice), place(dice), w, action(dice) == 1 ? 0 : h); // some empty
    };
    LayerTraces traces;
    const std::vector<std::vector<QRectF>> areas = {
        {QRectF(-1000, -600, 12, 1080), QRectF(-1000, -600, 1920, 6)},                      // a pan's two strips
        {QRectF(200, 200, 32, 32), QRectF(264, 200, 64, 32), QRectF(-5000, -5000, 40, 40)}, // tiles
        {QRectF(-1000, -600, 1920, 1080)},                                                  // a view
        {QRectF(-128, -128, 128, 128)},                                                     // on cell edges
    };
    for (int round = 0; round < 6; ++round) {
        for (int step = 0; step < 800; ++step) {
            const std::int64_t id = pick(dice);
            if (action(dice) < 3)
                traces.erase(id);
            else
                traces.put(LayerTrace{id, {}, extent(), nullptr});
        }
        for (std::size_t a = 0; a < areas.size(); ++a)
            EXPECT_EQ(searched(traces, areas[a]), scanned(traces, areas[a])) << "round " << round << ", area " << a;
    }
    traces.clear();
    EXPECT_TRUE(traces.meeting(areas[2]).empty());
}

// Dropping many at once (a zoom in) or a few: each trace of an id dropped
// is handed back once, the rest stay found as a scan finds them, and ids
// without a trace are passed over.
TEST(LayerTraces, DropsManyAtOnceAsOneByOne)
{
    struct Case {
        const char* name;
        int every; // the ids dropped: every n-th
    };
    const std::vector<Case> cases{{"most", 1}, {"half", 2}, {"a few", 40}};
    const std::vector<QRectF> view{QRectF(-1000, -600, 1920, 1080)};
    const std::vector<QRectF> strip{QRectF(-1000, -600, 12, 1080)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerTraces traces;
        for (std::int64_t id = 1; id <= 2000; ++id) {
            const double x = double(id % 50) * 37 - 900, y = double(id / 50) * 29 - 580;
            const double side = id % 97 == 0 ? 4000 : 20; // some wider than the cells filed
            traces.put(LayerTrace{id, {}, QRectF(x, y, side, side), nullptr});
        }
        std::vector<std::int64_t> gone;
        for (std::int64_t id = 1; id <= 2100; id += c.every) // past the last: ids without a trace
            gone.push_back(id);
        std::set<std::int64_t> handed;
        traces.erase(gone, [&](const LayerTrace& trace) { EXPECT_TRUE(handed.insert(trace.id).second); });
        std::set<std::int64_t> expected;
        for (const std::int64_t id : gone)
            if (id <= 2000)
                expected.insert(id);
        EXPECT_EQ(handed, expected);
        EXPECT_EQ(traces.size(), 2000 - expected.size());
        for (const std::int64_t id : gone)
            EXPECT_EQ(traces.find(id), nullptr) << id;
        for (const LayerTrace& trace : traces.all())
            ASSERT_EQ(traces.find(trace.id), &trace);
        EXPECT_EQ(searched(traces, view), scanned(traces, view));
        EXPECT_EQ(searched(traces, strip), scanned(traces, strip));
        // Filed as they stand: later changes keep the search right.
        traces.put(LayerTrace{5000, {}, QRectF(-995, -595, 10, 10), nullptr});
        traces.erase(std::int64_t(2));
        EXPECT_EQ(searched(traces, strip), scanned(traces, strip));
    }
}

} // namespace
} // namespace zuvo
