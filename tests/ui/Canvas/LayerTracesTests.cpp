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

} // namespace
} // namespace zuvo
