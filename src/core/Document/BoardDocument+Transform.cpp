// Resizing and rotating one item or a group: live gestures that record at most
// one edit when they end.
#include "core/Document/BoardDocument.h"

namespace zuvo {

bool BoardDocument::canTransform(std::int64_t id) const { return zuvo::canTransform(state(), id); }

std::vector<std::int64_t> BoardDocument::transformableSelection() const
{
    return zuvo::transformableSelection(state(), selection_);
}

std::optional<Rect> BoardDocument::groupBounds() const { return zuvo::groupBounds(state(), selection_); }

void BoardDocument::beginTransform(std::int64_t id)
{
    if (!canTransform(id))
        return;
    // Relies on canTransform having accepted the id: item(id) is dereferenced unchecked, and at()
    // throws if the item has no layout.
    transformBase_ = TransformBase{*item(id), layout_.layouts.at(id)};
}

// Works only between beginTransform and endTransform for the same id. Each step is computed from
// the base taken at the start, not from the previous step, so rounding does not build up over a
// long drag. False means no matching gesture, no result, or a result updateItem refused.
bool BoardDocument::resizeItem(std::int64_t id, Point center, Size size)
{
    if (!transformBase_ || transformBase_->item.id != id)
        return false;
    const auto resized = resizedItem(state(), *transformBase_, center, size);
    return resized && updateItem(*resized);
}

bool BoardDocument::rotateItem(std::int64_t id, double rotation)
{
    if (!transformBase_ || transformBase_->item.id != id)
        return false;
    const auto turned = rotatedItem(*transformBase_, rotation);
    return turned && updateItem(*turned);
}

void BoardDocument::endTransform(std::int64_t id)
{
    if (!transformBase_ || transformBase_->item.id != id)
        return;
    // The base is moved out and the gesture closed first, so listeners woken by recordLive's
    // signals find it already over.
    const BoardItem base = std::move(transformBase_->item);
    transformBase_.reset();
    recordLive({&base});
}

// Takes a base for each transformable item of the selection, along with the box around them; with
// no box, no gesture starts.
void BoardDocument::beginGroupTransform()
{
    const auto box = groupBounds();
    if (!box)
        return;
    GroupBase base;
    base.box = *box;
    for (const std::int64_t id : transformableSelection())
        base.items.emplace(id, TransformBase{*item(id), layout_.layouts.at(id)});
    groupBase_ = std::move(base);
}

// The kernels leave out an item whose result would not be finite; one left
// out is a refusal the caller hears of.
bool BoardDocument::resizeGroup(const Rect& oldBox, const Rect& newBox)
{
    if (!groupBase_)
        return false;
    const auto items = resizedGroup(state(), *groupBase_, oldBox, newBox);
    // The update runs before the counts are compared, so a partial result still reaches the board:
    // with three items in the base and two returned, those two change and the call gives false.
    return updateItems(items) && items.size() == groupBase_->items.size();
}

bool BoardDocument::rotateGroup(Point pivot, double angle)
{
    if (!groupBase_)
        return false;
    const auto items = rotatedGroup(state(), *groupBase_, pivot, angle);
    return updateItems(items) && items.size() == groupBase_->items.size();
}

// Records the whole group as one edit. Items equal to their base are left out, so if one of three
// changed, the edit holds one change, and if none did, nothing is recorded.
void BoardDocument::endGroupTransform()
{
    if (!groupBase_)
        return;
    // recordLive receives pointers into this local, which must therefore live until that call
    // returns.
    const GroupBase base = std::move(*groupBase_);
    groupBase_.reset();
    std::vector<const BoardItem*> snapshots;
    snapshots.reserve(base.items.size());
    for (const auto& [id, snapshot] : base.items)
        snapshots.push_back(&snapshot.item);
    recordLive(snapshots);
}

} // namespace zuvo
