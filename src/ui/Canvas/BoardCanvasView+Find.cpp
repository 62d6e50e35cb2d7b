// Find results on the canvas: the matches in view outlined in yellow, the
// current one in orange, and the current match brought into view.
#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "core/Document/BoardDocument.h"
#include "ui/Canvas/FindHighlights.h"

namespace zuvo {

void BoardCanvasView::setFind(std::vector<std::int64_t> matches, std::optional<std::int64_t> current, bool reveal)
{
    d->find.matches = std::move(matches);
    if (current)
        d->find.current = current; // a missing current match keeps the stored one
    if (d->find.matches.empty())
        d->find.current.reset();
    if (current && reveal)
        focus(*current); // an open edit is written where the view moves
    render();
}

void BoardCanvasView::focus(std::int64_t id)
{
    const std::optional<Rect> target = findTargetRect(id);
    if (!target)
        return;
    if (const std::optional<Viewport> focused = FindHighlights::focusViewport(*target,
                                                                              Size{double(width()), double(height())}))
        d->moveViewport(*focused);
}

std::optional<Rect> BoardCanvasView::findTargetRect(std::int64_t id) const
{
    if (!d->document)
        return std::nullopt;
    return FindHighlights::targetRect(d->document->layout(), id);
}

} // namespace zuvo
