#include "core/Model/Items/ItemIDSet.h"

#include "core/Model/Items/ItemIDHash.h"

#include <algorithm>
#include <bit>

namespace zuvo {

namespace {

// Room for `count` ids with the table at most half full.
std::size_t slotCountFor(std::size_t count) { return std::bit_ceil(std::max<std::size_t>(8, 2 * count)); }

} // namespace

ItemIDSet::ItemIDSet(std::size_t expected) : slots_(slotCountFor(expected), kEmpty), mask_(slots_.size() - 1) {}

std::size_t ItemIDSet::slotOf(std::int64_t id) const
{
    std::size_t slot = ItemIDHash{}(id)&mask_;
    // Ends: the table is never more than half full, so an empty slot comes.
    while (slots_[slot] != id && slots_[slot] != kEmpty)
        slot = (slot + 1) & mask_;
    return slot;
}

bool ItemIDSet::contains(std::int64_t id) const
{
    if (id == kEmpty)
        return holdsEmptyMarker_;
    return slots_[slotOf(id)] == id;
}

bool ItemIDSet::insert(std::int64_t id)
{
    if (id == kEmpty) {
        if (holdsEmptyMarker_)
            return false;
        holdsEmptyMarker_ = true;
        ++size_;
        return true;
    }
    std::size_t slot = slotOf(id);
    if (slots_[slot] == id)
        return false;
    if (2 * (size_ + 1) > slots_.size()) {
        grow();
        slot = slotOf(id);
    }
    slots_[slot] = id;
    ++size_;
    return true;
}

void ItemIDSet::grow()
{
    std::vector<std::int64_t> old(slots_.size() * 2, kEmpty);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const std::int64_t id : old)
        if (id != kEmpty)
            slots_[slotOf(id)] = id;
}

} // namespace zuvo
