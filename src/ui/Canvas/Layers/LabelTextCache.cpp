/*
 * Holds laid-out texts by id beside the set of ids still waiting for one. Storing a text ends its
 * id's wait, and an id that has a text cannot start waiting.
 */
#include "ui/Canvas/Layers/LabelTextCache.h"

namespace zuvo {

const LabelTextCache::Entry* LabelTextCache::find(std::int64_t id) const
{
    const auto found = entries_.find(id);
    return found != entries_.end() ? &found->second : nullptr;
}

void LabelTextCache::store(std::int64_t id, Entry entry)
{
    // A full cache still replaces an entry it holds, while a refused new id goes on waiting.
    if (!entries_.contains(id) && isFull())
        return;
    entries_.insert_or_assign(id, std::move(entry));
    waiting_.erase(id);
}

void LabelTextCache::erase(std::int64_t id)
{
    entries_.erase(id);
    waiting_.erase(id);
}

void LabelTextCache::wait(std::int64_t id)
{
    if (!entries_.contains(id) && waiting_.insert(id).second)
        ++waitsAdded_;
}

void LabelTextCache::clear()
{
    // The count of waits is not reset, so it only ever grows.
    entries_.clear();
    waiting_.clear();
}

} // namespace zuvo
