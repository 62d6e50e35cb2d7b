// Find results on the canvas: the matches in view outlined in yellow, the
// current one in orange, and the current match brought into view.
#include "ui/Canvas/BoardCanvasView.h"

#include "core/Document/BoardDocument.h"
#include "ui/Canvas/FindHighlights.h"
#include "ui/Canvas/Layers/ShapeLayer.h"

namespace zuvo {

void BoardCanvasView::setFind(std::vector<std::int64_t> matches, std::optional<std::int64_t> current, bool reveal)
{
    find_.matches = std::move(matches);
    if (current)
        find_.current = current; // a missing current match keeps the stored one
    if (find_.matches.empty())
        find_.current.reset();
    if (current && reveal) {
        focus(*current);
        // Moving the view ends an open text edit, before the pass draws.
        commitTextEditingIfViewportChanged();
    }
    render();
}

void BoardCanvasView::focus(std::int64_t id)
{
    const std::optional<Rect> target = findTargetRect(id);
    if (!target)
        return;
    if (const std::optional<Viewport> focused =
            FindHighlights::focusViewport(*target, Size{double(width()), double(height())}))
        viewport_ = *focused;
}

std::optional<Rect> BoardCanvasView::findTargetRect(std::int64_t id) const
{
    if (!document_)
        return std::nullopt;
    return FindHighlights::targetRect(document_->layout(), id);
}

void BoardCanvasView::drawFindHighlights()
{
    FindHighlights::Paths paths;
    if (document_)
        paths = FindHighlights::paths(document_->layout(), find_.matches, find_.current, mapping());
    const QRectF bounds(0, 0, width(), height());
    findLayer_->setFrame(bounds);
    currentFindLayer_->setFrame(bounds);
    findLayer_->path = std::move(paths.others);
    currentFindLayer_->path = std::move(paths.current);
}

} // namespace zuvo
