/*
 * Replays a recorded edit on a board's item list in either direction. apply() replaces, takes out
 * and appends going forwards, and undoes those steps in the opposite order going backwards, so
 * each step meets the list its counterpart left. Removal trusts the recorded positions and the
 * expected tail where the ids there match, and otherwise searches by id. Items to take out are
 * marked first and dropped in one pass.
 */
#include "core/Document/History/BoardEdit.h"

#include <algorithm>

namespace zuvo {

namespace {

constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// Replaces the first item of every changed id by the chosen value.
void replaceChanged(std::vector<BoardItem>& items, const ChangeSet& changed, bool after)
{
    const auto value = [&](std::size_t i) { return after ? changed.afterAt(i) : changed.beforeAt(i); };
    // Few entries: each id scans the list on its own, and an id the list lacks is skipped.
    if (changed.size() <= 16) {
        for (std::size_t i = 0; i < changed.size(); ++i) {
            const std::int64_t id = changed.idAt(i);
            const auto it = std::find_if(items.begin(), items.end(), [&](const BoardItem& x) { return x.id == id; });
            if (it != items.end())
                *it = value(i);
        }
        return;
    }
    // Many entries: one pass over the list finds each id's first item.
    const auto& ids = changed.ids();
    std::vector<std::size_t> first(ids.size(), kNotFound);
    for (std::size_t position = 0; position < items.size(); ++position) {
        const auto it = std::lower_bound(ids.begin(), ids.end(), items[position].id);
        if (it != ids.end() && *it == items[position].id) {
            auto& slot = first[static_cast<std::size_t>(it - ids.begin())];
            // Only the first position is kept, so a later item with the same id stays as it is,
            // just as in the short branch.
            if (slot == kNotFound)
                slot = position;
        }
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (first[i] != kNotFound)
            items[first[i]] = value(i);
    }
}

// Erases the marked positions, keeping the order of the rest.
void eraseMarked(std::vector<BoardItem>& items, const std::vector<char>& marked)
{
    // Kept items slide down over the gaps: with marks 0, 1, 0 the third item moves to position 1
    // and the list shrinks to 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!marked[i]) {
            if (kept != i)
                items[kept] = std::move(items[i]);
            ++kept;
        }
    }
    items.resize(kept);
}

// Marks the first unmarked item with the id, searching forwards or backwards.
void markFirstWithID(const std::vector<BoardItem>& items, std::vector<char>& marked, std::int64_t id, bool fromEnd)
{
    // Skipping marked items lets two entries with the same id claim two different items.
    for (std::size_t k = 0; k < items.size(); ++k) {
        const std::size_t i = fromEnd ? items.size() - 1 - k : k;
        if (!marked[i] && items[i].id == id) {
            marked[i] = 1;
            return;
        }
    }
}

void takeOutRemoved(std::vector<BoardItem>& items, const std::vector<BoardEdit::Removal>& removed)
{
    if (removed.empty())
        return;
    // Recorded indices count positions in the full list, so nothing is erased until every entry
    // has been looked up; erasing one by one would shift the later positions.
    std::vector<char> marked(items.size(), 0);
    for (const auto& entry : removed) {
        const std::size_t i = entry.index;
        if (i < items.size() && !marked[i] && items[i].id == entry.item.id)
            marked[i] = 1;
        else // The list is not the one the edit was made on: go by id.
            markFirstWithID(items, marked, entry.item.id, false);
    }
    eraseMarked(items, marked);
}

void takeOffAdded(std::vector<BoardItem>& items, const std::vector<BoardItem>& added)
{
    if (added.empty())
        return;
    const std::size_t n = items.size();
    const std::size_t k = added.size();
    // The subtraction n - k is unsigned, so a list shorter than the added items must not reach the
    // comparison.
    bool trailing = k <= n;
    for (std::size_t j = 0; trailing && j < k; ++j)
        trailing = items[n - k + j].id == added[j].id;
    if (trailing) {
        items.erase(items.end() - static_cast<std::ptrdiff_t>(k), items.end());
        return;
    }
    std::vector<char> marked(n, 0);
    // Last added first, searching from the end, so among items sharing an id those nearest the end
    // go.
    for (auto it = added.rbegin(); it != added.rend(); ++it)
        markFirstWithID(items, marked, it->id, true);
    eraseMarked(items, marked);
}

// Inserts each removed item at min(index, current length), lowest index first,
// as one merge instead of one shift of the whole list per item.
void putBackRemoved(std::vector<BoardItem>& items, const std::vector<BoardEdit::Removal>& removed)
{
    if (removed.empty())
        return;
    std::vector<const BoardEdit::Removal*> order;
    order.reserve(removed.size());
    for (const auto& entry : removed)
        order.push_back(&entry);
    // Must be stable: entries with equal indices keep their noted order, which decides the one
    // that ends up in front.
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->index < b->index; });

    std::vector<BoardItem> result;
    result.reserve(items.size() + removed.size());
    std::size_t next = 0;
    for (const auto* entry : order) {
        // Example: items A, D with B noted at 1 and C at 2. A moves over, B and C are pushed at
        // lengths 1 and 2, and D follows in the last loop.
        while (result.size() < entry->index && next < items.size())
            result.push_back(std::move(items[next++]));
        if (result.size() <= entry->index)
            result.push_back(entry->item);
        else // equal indices: a later entry goes in front of the earlier one
            result.insert(result.begin() + static_cast<std::ptrdiff_t>(entry->index), entry->item);
    }
    for (; next < items.size(); ++next)
        result.push_back(std::move(items[next]));
    items = std::move(result);
}

} // namespace

void BoardEdit::setChange(std::int64_t id, BoardItem before, BoardItem after)
{
    changed_.set(id, std::move(before), std::move(after));
}

std::optional<BoardEdit::Change> BoardEdit::change(std::int64_t id) const
{
    const auto index = changed_.find(id);
    if (!index)
        return std::nullopt;
    return Change{changed_.beforeAt(*index), changed_.afterAt(*index)};
}

void BoardEdit::apply(std::vector<BoardItem>& items, bool forward) const
{
    if (forward) {
        // Changed ids are looked up while the removed items are in the list and the added ones are
        // not, in both directions, so "first item with the id" means the same item each way.
        replaceChanged(items, changed_, true);
        takeOutRemoved(items, removed_);
        items.insert(items.end(), added_.begin(), added_.end());
    } else {
        takeOffAdded(items, added_);
        putBackRemoved(items, removed_);
        replaceChanged(items, changed_, false);
    }
}

void BoardEdit::shareStorage(const BoardEdit* earlier)
{
    changed_.shareStorage(earlier ? &earlier->changed_ : nullptr);
}

bool BoardEdit::operator==(const BoardEdit& other) const
{
    return changed_ == other.changed_ && added_ == other.added_ && removed_ == other.removed_;
}

} // namespace zuvo
