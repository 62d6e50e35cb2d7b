#pragma once
// The finaliser of SplitMix64: every input bit reaches every output bit, so
// integer keys that differ in a few bits spread over all of a hash table.
#include <cstdint>

namespace zuvo {

constexpr std::uint64_t mixBits(std::uint64_t x)
{
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return x;
}

} // namespace zuvo
