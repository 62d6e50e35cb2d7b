/*
 * Tells whether ZUVO_BENCH_SMOKE is set, even to nothing, remembering the first answer.
 */
#include "BenchSmoke.h"

#include <cstdlib>

namespace zuvo::bench {

bool smokeRun()
{
    static const bool smoke = std::getenv("ZUVO_BENCH_SMOKE") != nullptr;
    return smoke;
}

} // namespace zuvo::bench
