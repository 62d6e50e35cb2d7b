/*
 * Keeps three parallel lists, the sorted ids and the before and after columns, in shared vectors
 * that are copied before a write. set() makes the storage its own and keeps the lists in step;
 * shareStorage() then folds equal data back onto an earlier edit's vectors. A column reads a value
 * as its base item with an optional x and y laid over it, so readers get the same value whichever
 * form is stored.
 */
#include "core/Document/History/ChangeSet.h"

#include <algorithm>

namespace zuvo {

namespace {

// The x and y of a position that has them (canvas, parent, grid).
std::optional<Point> positionCentre(const ItemPosition& position)
{
    if (const auto* p = position.get<ItemPosition::Canvas>())
        return Point{p->x, p->y};
    if (const auto* p = position.get<ItemPosition::Parent>())
        return Point{p->x, p->y};
    if (const auto* p = position.get<ItemPosition::Grid>())
        return Point{p->x, p->y};
    return std::nullopt;
}

void setPositionCentre(ItemPosition& position, Point centre)
{
    if (auto* p = position.get<ItemPosition::Canvas>()) {
        p->x = centre.x;
        p->y = centre.y;
    } else if (auto* p = position.get<ItemPosition::Parent>()) {
        p->x = centre.x;
        p->y = centre.y;
    } else if (auto* p = position.get<ItemPosition::Grid>()) {
        p->x = centre.x;
        p->y = centre.y;
    }
}

const std::vector<std::int64_t>& noIDs()
{
    // Gives ids() something to refer to while a set has no id vector yet.
    static const std::vector<std::int64_t> empty;
    return empty;
}

} // namespace

// Column

BoardItem ChangeSet::Column::at(std::size_t i) const
{
    BoardItem item = (*items_)[i];
    if (centres_)
        setPositionCentre(item.position, (*centres_)[i]);
    return item;
}

bool ChangeSet::Column::equalsAt(std::size_t i, const BoardItem& item) const
{
    if (!centres_)
        return (*items_)[i] == item;
    // Cheap rejections first; the full comparison copies the base once.
    const auto centre = positionCentre(item.position);
    // Passing these checks is not enough, as any other field may still differ.
    if (!centre || !(*centre == (*centres_)[i]) || item.id != (*items_)[i].id)
        return false;
    return at(i) == item;
}

// Call before every write. Overrides force a copy even when the base vector has no other owner,
// because the new vector has to hold the finished values from at().
std::vector<BoardItem>& ChangeSet::Column::mutableItems()
{
    if (!items_) {
        items_ = std::make_shared<std::vector<BoardItem>>();
    } else if (centres_ || items_.use_count() > 1) {
        auto own = std::make_shared<std::vector<BoardItem>>();
        own->reserve(items_->size() + 1);
        for (std::size_t i = 0; i < items_->size(); ++i)
            own->push_back(at(i));
        items_ = std::move(own);
        // Overrides left in place would replace the x and y of an item assigned later.
        centres_.reset();
    }
    return *items_; // unique and without overrides here
}

void ChangeSet::Column::insert(std::size_t i, BoardItem item)
{
    auto& items = mutableItems();
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(i), std::move(item));
}

void ChangeSet::Column::assign(std::size_t i, BoardItem item) { mutableItems()[i] = std::move(item); }

// All or nothing: the members change only after the last entry has matched, so an early return
// leaves the column as it was.
void ChangeSet::Column::rebase(const Column& bases)
{
    if (!items_ || !bases.items_ || bases.size() != size() || items_ == bases.items_)
        return;
    auto centres = std::make_shared<std::vector<Point>>();
    centres->reserve(size());
    for (std::size_t i = 0; i < size(); ++i) {
        const BoardItem value = at(i);
        const auto centre = positionCentre(value.position);
        if (!centre)
            return;
        // Compared with the raw base, not bases.at(i), since only the base vector is taken over. A
        // base at (10, 20) and a value at (15, 20) that agree otherwise store just (15, 20).
        BoardItem candidate = (*bases.items_)[i];
        if (candidate.position.value.index() != value.position.value.index())
            return;
        setPositionCentre(candidate.position, *centre);
        if (!(candidate == value))
            return;
        centres->push_back(*centre);
    }
    items_ = bases.items_;
    centres_ = std::move(centres);
}

// ChangeSet

const std::vector<std::int64_t>& ChangeSet::ids() const { return ids_ ? *ids_ : noIDs(); }

std::vector<std::int64_t>& ChangeSet::mutableIDs()
{
    if (!ids_)
        ids_ = std::make_shared<std::vector<std::int64_t>>();
    else if (ids_.use_count() > 1)
        ids_ = std::make_shared<std::vector<std::int64_t>>(*ids_);
    return *ids_;
}

std::optional<std::size_t> ChangeSet::find(std::int64_t id) const
{
    const auto& all = ids();
    const auto it = std::lower_bound(all.begin(), all.end(), id);
    if (it == all.end() || *it != id)
        return std::nullopt;
    return static_cast<std::size_t>(it - all.begin());
}

void ChangeSet::set(std::int64_t id, BoardItem before, BoardItem after)
{
    if (const auto index = find(id)) {
        before_.assign(*index, std::move(before));
        after_.assign(*index, std::move(after));
        return;
    }
    // Producers mostly add ids in ascending order, which appends.
    const auto& all = ids();
    // Found before mutableIDs(), which may replace the vector `all` refers to. With ids 3 and 7,
    // id 5 gets index 1, and both columns insert at 1 as well.
    const auto index = static_cast<std::size_t>(std::lower_bound(all.begin(), all.end(), id) - all.begin());
    auto& own = mutableIDs();
    own.insert(own.begin() + static_cast<std::ptrdiff_t>(index), id);
    before_.insert(index, std::move(before));
    after_.insert(index, std::move(after));
}

void ChangeSet::shareStorage(const ChangeSet* earlier)
{
    if (empty())
        return;
    if (earlier && earlier->ids() == ids()) {
        ids_ = earlier->ids_;
        bool same = true;
        // Equal ids are not enough to share: an item may have changed between the two edits
        // without being recorded in either.
        for (std::size_t i = 0; i < size() && same; ++i)
            same = earlier->after_.equalsAt(i, before_.at(i));
        if (same)
            before_ = earlier->after_;
    }
    // Runs after before_ has settled, and also without an earlier edit. In a run of moves over the
    // same items, each edit's before column brings along the first edit's bases, so each after
    // column adds only its centres.
    after_.rebase(before_);
}

bool ChangeSet::operator==(const ChangeSet& other) const
{
    if (ids() != other.ids())
        return false;
    for (std::size_t i = 0; i < size(); ++i) {
        // Compares values, not storage, so a set stays equal to itself after sharing.
        if (!other.before_.equalsAt(i, before_.at(i)) || !other.after_.equalsAt(i, after_.at(i)))
            return false;
    }
    return true;
}

} // namespace zuvo
