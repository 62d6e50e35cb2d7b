// Reading and grouping a large Miro board listing, as the backup wizard does
// after the listing script returns.
#include "BenchSmoke.h"
#include "core/Miro/Listing/MiroBoardSummary.h"
#include "core/Miro/Listing/MiroSpaceGroup.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zuvo;

// `boards` boards over ten teams of fifty spaces, most of them in a space.
QByteArray listingJSON(int boards)
{
    QByteArray json = R"({"userID": "42", "teams": [)";
    const int teams = 10;
    // Each team lists the same fifty space ids, s0 to s49, so a space id alone does not tell which
    // team it belongs to.
    for (int t = 0; t < teams; ++t) {
        json += (t ? "," : "") + QByteArray(R"({"name": "Team )") + QByteArray::number(t) + R"(", "spaces": [)";
        for (int s = 0; s < 50; ++s)
            json += (s ? "," : "") + QByteArray(R"({"id": "s)") + QByteArray::number(s) + R"(", "title": "Space )"
                    + QByteArray::number(s) + "\"}";
        json += R"(], "boards": [)";
        // Deals the boards out in turn: team 3 gets 3, 13, 23 and so on. The first has b == t and
        // takes no comma; with fewer than ten boards the last teams keep an empty array.
        for (int b = t; b < boards; b += teams) {
            // Multiples of 7 get a null spaceID. The others point at s0 to s59 while the teams
            // list only up to s49, so board 55 names s55, a space found in no team.
            json += (b != t ? "," : "") + QByteArray(R"({"contentId": "uXjV)") + QByteArray::number(b)
                    + R"(=", "title": "Board )" + QByteArray::number(b) + R"(", "spaceID": )"
                    + (b % 7 ? "\"s" + QByteArray::number(b % 60) + "\"" : QByteArray("null")) + R"(, "owner": {"id": )"
                    + QByteArray::number(b % 50) + R"(, "name": "Owner"}, "lastModifiedBy": {"id": 42},)"
                    + R"( "createdAt": "2023-01-01T00:00:00Z", "lastModifiedAt": "2024-)"
                    + QByteArray::number(1 + b % 12) + "-" + QByteArray::number(10 + b % 18) + R"(T10:00:00Z"})";
        }
        json += "]}";
    }
    json += "]}";
    return json;
}

void BM_MiroListingParse(benchmark::State& state)
{
    // Built before the loop, so that only the parsing is timed.
    const QByteArray json = listingJSON(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(MiroBoardSummary::parseListing(json));
    // Both totals span all iterations; the benchmark library turns them into boards and bytes per
    // second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(BM_MiroListingParse)->Apply(zuvo::bench::sizes<1000, 10000>);

void BM_MiroListingGroups(benchmark::State& state)
{
    // Parsed once up front and reused by each iteration, which leaves only the grouping in the
    // timing.
    const std::vector<MiroBoardSummary> boards = MiroBoardSummary::parseListing(listingJSON(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(MiroSpaceGroup::groups(boards));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MiroListingGroups)->Apply(zuvo::bench::sizes<1000, 10000>);

} // namespace
