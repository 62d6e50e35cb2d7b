#include "core/Model/Items/ItemIDHash.h"

#include <QRandomGenerator>

namespace zuvo {

namespace {

std::uint64_t processSalt()
{
    static const std::uint64_t salt = QRandomGenerator::system()->generate64();
    return salt;
}

// The finaliser of SplitMix64: every input bit reaches every output bit.
std::uint64_t mixed(std::uint64_t x)
{
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return x;
}

} // namespace

std::size_t ItemIDHash::operator()(std::int64_t id) const noexcept
{
    return static_cast<std::size_t>(mixed(static_cast<std::uint64_t>(id) + processSalt()));
}

} // namespace zuvo
