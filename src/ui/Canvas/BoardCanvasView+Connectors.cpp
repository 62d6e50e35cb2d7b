// Dragging an end of the selected connector: the knobs, the press that starts
// the drag, each live step and the outline of the item the end would attach to.
#include "ui/Canvas/BoardCanvasView.h"

#include "core/Document/BoardDocument.h"
#include "ui/Canvas/Editing/ConnectorHandles.h"
#include "ui/Canvas/Layers/ShapeLayer.h"

namespace zuvo {

// Yields an id only when exactly one item is selected and it is a connector. Both the knobs and
// the endpoint drag start from this id, so a connector inside a larger selection gets neither.
std::optional<std::int64_t> BoardCanvasView::selectedConnector() const
{
    if (!document_)
        return std::nullopt;
    const IDSet& selection = document_->selection();
    if (selection.size() != 1 || !document_->isConnector(*selection.begin()))
        return std::nullopt;
    return *selection.begin();
}

bool BoardCanvasView::beginEndpointDrag(Point world)
{
    if (!document_ || isSpaceDown_)
        return false;
    const std::optional<std::int64_t> id = selectedConnector();
    if (!id)
        return false;
    const std::optional<ConnectorEnds> ends = storedConnectorEnds(document_->state(), *id);
    if (!ends)
        return false;
    const std::optional<ConnectorSide> side = endpointAt(*ends, world, viewport_.zoom);
    if (!side)
        return false;
    // The drag opened here stays open on the document until pointerReleased calls endEndpointDrag.
    // Returning true stops pointerPress before it tries a transform or changes the selection.
    document_->beginEndpointDrag(*id, *side);
    interaction_ = Interaction::Endpoint{*id};
    return true;
}

void BoardCanvasView::dragEndpoint(Point world)
{
    if (!document_)
        return;
    drawAttachHighlight(document_->updateEndpointDrag(world, viewport_.zoom));
}

void BoardCanvasView::drawAttachHighlight(const std::optional<AttachTarget>& target)
{
    // Without a target, or when the target has no layout, the path becomes empty, which wipes the
    // outline left by the previous step.
    const ItemLayout* layout = document_ && target ? document_->state().layoutOf(target->id) : nullptr;
    attachLayer_->path = layout ? attachHighlightPath(*layout, target->point, mapping()) : QPainterPath();
}

void BoardCanvasView::drawEndpointHandles(QPainterPath& path) const
{
    const std::optional<std::int64_t> id = selectedConnector();
    // An id exists only when document_ is set, so the dereference below needs no check of its own.
    if (!id)
        return;
    if (const std::optional<ConnectorEnds> ends = storedConnectorEnds(document_->state(), *id))
        addEndpointKnobs(path, *ends, mapping());
}

} // namespace zuvo
