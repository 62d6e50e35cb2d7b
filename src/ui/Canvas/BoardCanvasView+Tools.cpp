// The creation tools: the letters that choose them, and the rubber band that a
// press with a creation tool starts, previews while dragged and turns into a
// new item or connector on release.
#include "ui/Canvas/BoardCanvasView.h"

#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/Document/BoardDocument.h"
#include "ui/Canvas/Editing/CreationPreview.h"
#include "ui/Canvas/Layers/ShapeLayer.h"

namespace zuvo {

// Turns a press, drag and release with a creation tool into a document item or connector, keeping
// the band in creation_ in world coordinates between the calls. beginCreation opens the band,
// updateCreation moves its free end and redraws the preview, and finishCreation or cancelCreation
// clears it. Creating or cancelling puts the controller back on select, so choosing a tool serves
// one drag.
std::optional<NewItemKind> BoardCanvasView::creationKind() const
{
    return zuvo::creationKind(currentTool(), controller_ ? controller_->shape() : ShapeKind::rectangle);
}

bool BoardCanvasView::toolShortcut(const QString& characters)
{
    if (!controller_)
        return false;
    const std::optional<CanvasTool> tool = toolForShortcut(characters);
    if (!tool)
        return false;
    controller_->setTool(*tool);
    return true;
}

bool BoardCanvasView::beginCreation(Point world)
{
    if (!controller_ || controller_->tool() == CanvasTool::select)
        return false;
    // Both ends start at the press, so a click without a move is a band whose start and current
    // are equal.
    creation_ = ToolCreation{world, world};
    interaction_ = Interaction::Create{};
    return true;
}

void BoardCanvasView::updateCreation(Point world)
{
    if (!creation_)
        return;
    creation_->current = world;
    const bool connector = currentTool() == CanvasTool::connector;
    marqueeLayer_->path = creationPreviewPath(*creation_, connector, mapping());
    if (connector)
        drawAttachHighlight(document_ ? document_->attachTarget(world, viewport_.zoom) : std::nullopt);
}

void BoardCanvasView::finishCreation()
{
    if (!document_ || !creation_)
        return;
    // Copied and cleared before the document changes, so a second finish stops at the guard above.
    const ToolCreation band = *creation_;
    creation_.reset();
    attachLayer_->path = QPainterPath();
    const double zoom = viewport_.zoom;
    const CanvasTool tool = currentTool();
    if (tool == CanvasTool::connector) {
        document_->createConnector(band.start, band.current, zoom);
        setControllerTool(CanvasTool::select);
        return;
    }
    const std::optional<NewItemKind> kind = creationKind();
    if (!kind)
        return; // the tool went back to select during the drag: nothing to make
    // 1 / zoom is one view point in world units: 0.5 at zoom 2.
    const std::optional<std::int64_t> id = document_->createItem(*kind, band.start, band.current, 1 / zoom);
    // Only now, because creationKind() above reads the tool and would find select.
    setControllerTool(CanvasTool::select);
    if (id && kind->type != NewItemKind::Type::frame)
        beginTextEditing(*id);
}

void BoardCanvasView::cancelCreation()
{
    creation_.reset();
    interaction_ = Interaction::None{};
    marqueeLayer_->path = QPainterPath();
    attachLayer_->path = QPainterPath();
    setControllerTool(CanvasTool::select);
}

void BoardCanvasView::setControllerTool(CanvasTool tool)
{
    if (controller_)
        controller_->setTool(tool);
}

} // namespace zuvo
