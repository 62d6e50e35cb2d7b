#pragma once
// The tests' smoke run of the benchmarks (ZUVO_BENCH_SMOKE set; see
// bench/CMakeLists.txt): every benchmark once, at the smallest of its sizes,
// so that a broken one fails the tests rather than a later measurement.
// Registrations take their sizes and iteration counts through these.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace zuvo::bench {

// Read once, before the benchmarks register.
bool smokeRun();

// `count` iterations, or one in a smoke run.
inline benchmark::IterationCount iterations(benchmark::IterationCount count) { return smokeRun() ? 1 : count; }

// A size of `size`, or the smaller `smokeSize` in a smoke run: for the
// benchmarks whose one size takes long to set up.
inline std::int64_t size(std::int64_t size, std::int64_t smokeSize) { return smokeRun() ? smokeSize : size; }

// Each of `sizes` as an argument, or only the smallest in a smoke run. For
// arguments that choose a mode rather than a size, register each as usual.
template <std::int64_t... each> void sizes(benchmark::internal::Benchmark* benchmark)
{
    if (smokeRun())
        benchmark->Arg(std::min({each...}));
    else
        (benchmark->Arg(each), ...);
}

} // namespace zuvo::bench
