// Dragging connector ends (a live gesture) and editing connector captions.
#include "core/Document/BoardDocument.h"

#include "core/Document/Connectors/ConnectorEditing.h"

namespace zuvo {

bool BoardDocument::isConnector(std::int64_t id) const
{
    const BoardItem* found = item(id);
    return found && found->connector;
}

// Copies the whole connector as it stands, both as the base of each later step and as the "before"
// of the edit recorded at the end. An id that is missing or no connector starts nothing.
void BoardDocument::beginEndpointDrag(std::int64_t id, ConnectorSide side)
{
    if (const BoardItem* found = item(id); found && found->connector)
        endpointBase_ = EndpointBase{*found, side};
}

std::optional<AttachTarget> BoardDocument::updateEndpointDrag(Point point, double zoom)
{
    // An empty result therefore has two meanings: the step was refused, or the end was moved with
    // no item to attach to.
    if (!endpointBase_ || !endpointBase_->item.connector || !point.isFinite())
        return std::nullopt;
    const auto target = attachTarget(point, zoom);
    // Every step starts from the snapshot, so the other end stays as it began.
    updateItem(withConnectorEnd(endpointBase_->item, endpointBase_->side, point, target));
    return target;
}

// The steps went through updateItem, which touches neither the history nor the unsaved flag;
// recordLive does both here. It compares the base with the item as it is now, so a drag that ends
// where it began records nothing.
void BoardDocument::endEndpointDrag()
{
    if (!endpointBase_)
        return;
    const BoardItem base = std::move(endpointBase_->item);
    endpointBase_.reset();
    recordLive({&base});
}

std::optional<AttachTarget> BoardDocument::attachTarget(Point point, double zoom) const
{
    return zuvo::attachTarget(state(), point, zoom);
}

std::optional<AttachCandidate> BoardDocument::attachCandidate(const BoardItem& item) const
{
    return zuvo::attachCandidate(state(), item);
}

bool BoardDocument::setCaptionText(std::int64_t id, const QString& text)
{
    auto edit = planSetCaptionText(state(), id, text);
    return edit && commit(std::move(*edit));
}

} // namespace zuvo
