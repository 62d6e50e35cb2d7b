// The creation tools: the letters that choose them, and the rubber band that a
// press with a creation tool starts, previews while dragged and turns into a
// new item or connector on release.
#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/Document/BoardDocument.h"
#include "ui/Canvas/Editing/CreationPreview.h"
#include "ui/Canvas/Layers/ShapeLayer.h"

namespace zuvo {

std::optional<NewItemKind> CanvasPointerGestures::creationKind() const
{
    // Without a controller the shape falls back to a rectangle.
    return zuvo::creationKind(d_.view.currentTool(), d_.controller ? d_.controller->shape() : ShapeKind::rectangle);
}

bool CanvasPointerGestures::toolShortcut(const QString& characters)
{
    if (!d_.controller)
        return false;
    const std::optional<CanvasTool> tool = toolForShortcut(characters);
    if (!tool)
        return false;
    d_.controller->setTool(*tool);
    return true;
}

bool CanvasPointerGestures::beginCreation(Point world)
{
    if (!d_.controller || d_.controller->tool() == CanvasTool::select)
        return false;
    // Both points start at the press, so a press at (10, 20) released without a move reaches
    // finishCreation with (10, 20) as start and as current.
    creation_ = ToolCreation{world, world};
    interaction_ = Interaction::Create{};
    return true;
}

void CanvasPointerGestures::updateCreation(Point world)
{
    if (!creation_)
        return;
    creation_->current = world;
    const bool connector = d_.view.currentTool() == CanvasTool::connector;
    d_.renderer.marqueeLayer().path = creationPreviewPath(*creation_, connector, d_.view.mapping());
    // A missing document passes no target, which clears the outline.
    if (connector)
        drawAttachHighlight(d_.document ? d_.document->attachTarget(world, d_.viewport.zoom) : std::nullopt);
}

void CanvasPointerGestures::finishCreation()
{
    if (!d_.document || !creation_)
        return;
    // The band is copied out first because the reset empties creation_, which is thus already
    // clear when the document and the controller are called below.
    const ToolCreation band = *creation_;
    creation_.reset();
    d_.renderer.attachLayer().path = QPainterPath();
    const double zoom = d_.viewport.zoom;
    const CanvasTool tool = d_.view.currentTool();
    if (tool == CanvasTool::connector) {
        d_.document->createConnector(band.start, band.current, zoom);
        setControllerTool(CanvasTool::select);
        return;
    }
    // Must be read before the tool is set back to select, since the kind is derived from the
    // current tool.
    const std::optional<NewItemKind> kind = creationKind();
    if (!kind)
        return; // the tool went back to select during the drag: nothing to make
    // The last argument is the inverse of the zoom: 0.5 at zoom 2, and 2 at zoom 0.5.
    const std::optional<std::int64_t> id = d_.document->createItem(*kind, band.start, band.current, 1 / zoom);
    setControllerTool(CanvasTool::select);
    // Text editing opens only on an item that was really made, and never on a frame.
    if (id && kind->type != NewItemKind::Type::frame)
        d_.view.beginTextEditing(*id);
}

// Drops the band without touching the document. It also works with no band in progress: Escape
// calls it when a creation tool is merely chosen, and the tool then just goes back to select.
void CanvasPointerGestures::cancelCreation()
{
    creation_.reset();
    interaction_ = Interaction::None{};
    d_.renderer.marqueeLayer().path = QPainterPath();
    d_.renderer.attachLayer().path = QPainterPath();
    setControllerTool(CanvasTool::select);
}

void CanvasPointerGestures::setControllerTool(CanvasTool tool)
{
    if (d_.controller)
        d_.controller->setTool(tool);
}

} // namespace zuvo
