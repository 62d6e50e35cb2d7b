// Dragging an end of the selected connector: the knobs, the press that starts
// the drag, each live step and the outline of the item the end would attach to.
#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "core/Document/BoardDocument.h"
#include "ui/Canvas/Editing/ConnectorHandles.h"
#include "ui/Canvas/Layers/ShapeLayer.h"

namespace zuvo {

// A result also means the document is set, which drawEndpointHandles relies on when it reads the
// document without a check of its own. Two selected connectors give none, just like an empty
// selection.
std::optional<std::int64_t> CanvasPointerGestures::selectedConnector() const
{
    if (!d_.document)
        return std::nullopt;
    const IDSet& selection = d_.document->selection();
    if (selection.size() != 1 || !d_.document->isConnector(*selection.begin()))
        return std::nullopt;
    return *selection.begin();
}

// Each check returns before anything is changed, so false leaves both the document and the current
// interaction as they were.
bool CanvasPointerGestures::beginEndpointDrag(Point world)
{
    if (!d_.document || d_.keyboard.isSpaceDown())
        return false;
    const std::optional<std::int64_t> id = selectedConnector();
    if (!id)
        return false;
    const std::optional<ConnectorEnds> ends = storedConnectorEnds(d_.document->state(), *id);
    if (!ends)
        return false;
    const std::optional<ConnectorSide> side = endpointAt(*ends, world, d_.viewport.zoom);
    if (!side)
        return false;
    // The document is told which end moves. The interaction keeps just the connector's id, and
    // later steps pass only the pointer position and the zoom.
    d_.document->beginEndpointDrag(*id, *side);
    interaction_ = Interaction::Endpoint{*id};
    return true;
}

void CanvasPointerGestures::dragEndpoint(Point world)
{
    if (!d_.document)
        return;
    drawAttachHighlight(d_.document->updateEndpointDrag(world, d_.viewport.zoom));
}

void CanvasPointerGestures::drawAttachHighlight(const std::optional<AttachTarget>& target)
{
    // No document, no target and a target without a layout all end in a null layout, and the empty
    // path assigned then erases the outline of the previous step.
    const ItemLayout* layout = d_.document && target ? d_.document->state().layoutOf(target->id) : nullptr;
    d_.renderer.attachLayer().path = layout ? attachHighlightPath(*layout, target->point, d_.view.mapping())
                                            : QPainterPath();
}

void CanvasPointerGestures::drawEndpointHandles(QPainterPath& path) const
{
    const std::optional<std::int64_t> id = selectedConnector();
    if (!id)
        return;
    if (const std::optional<ConnectorEnds> ends = storedConnectorEnds(d_.document->state(), *id))
        addEndpointKnobs(path, *ends, d_.view.mapping());
}

} // namespace zuvo
