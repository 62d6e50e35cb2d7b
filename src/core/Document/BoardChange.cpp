/*
 * Reduces an edit or a live step to lists of item ids. The ids are collected in whatever order the
 * source holds them, and each list is then sorted and stripped of duplicates, which also makes two
 * changes comparable with ==. Direction matters only for additions and removals.
 */
#include "core/Document/BoardChange.h"

#include "core/Document/History/BoardEdit.h"

#include <algorithm>
#include <utility>

namespace zuvo {

namespace {

std::vector<std::int64_t> ascendingUnique(std::vector<std::int64_t> ids)
{
    std::sort(ids.begin(), ids.end());
    // std::unique drops only neighbouring duplicates, hence the sort first: {5, 2, 5} becomes {2,
    // 5, 5}, then {2, 5}.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

} // namespace

BoardChange BoardChange::ofEdit(const BoardEdit& edit, bool forward)
{
    BoardChange change;
    const ChangeSet& changed = edit.changed();
    change.changed.reserve(changed.size());
    for (std::size_t i = 0; i < changed.size(); ++i)
        change.changed.push_back(changed.idAt(i));
    std::vector<std::int64_t> added;
    for (const BoardItem& item : edit.added())
        added.push_back(item.id);
    std::vector<std::int64_t> removed;
    for (const BoardEdit::Removal& removal : edit.removed())
        removed.push_back(removal.item.id);
    // Undoing an edit that added 7 and removed 3 announces 3 as added and 7 as removed.
    if (!forward)
        std::swap(added, removed);
    change.changed = ascendingUnique(std::move(change.changed));
    change.added = ascendingUnique(std::move(added));
    change.removed = ascendingUnique(std::move(removed));
    return change;
}

BoardChange BoardChange::ofLive(std::vector<std::int64_t> replaced)
{
    BoardChange change;
    change.kind = Kind::live;
    change.changed = ascendingUnique(std::move(replaced));
    return change;
}

} // namespace zuvo
