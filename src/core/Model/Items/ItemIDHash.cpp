/*
 * Hashes ids with a salt that stays fixed while the process runs, so entries stored earlier can
 * still be found.
 */
#include "core/Model/Items/ItemIDHash.h"

#include "core/Model/Items/BitMix.h"

#include <QRandomGenerator>

namespace zuvo {

namespace {

std::uint64_t processSalt()
{
    static const std::uint64_t salt = QRandomGenerator::system()->generate64();
    return salt;
}

} // namespace

std::size_t ItemIDHash::operator()(std::int64_t id) const noexcept
{
    // The unsigned sum wraps around, so negative ids are valid too.
    return static_cast<std::size_t>(mixBits(static_cast<std::uint64_t>(id) + processSalt()));
}

} // namespace zuvo
