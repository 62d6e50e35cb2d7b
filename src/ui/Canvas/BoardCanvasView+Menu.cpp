// The menu actions that reach the canvas while it has the keyboard focus, and
// their enabled state.
#include "ui/Canvas/BoardCanvasView.h"

#include "core/Document/BoardDocument.h"
#include "ui/Canvas/Editing/CanvasMenuActions.h"
#include "ui/Canvas/Editing/CanvasNavigation.h"

namespace zuvo {

namespace action = CanvasMenuAction;

void BoardCanvasView::performMenuAction(const QString& name)
{
    if (name == action::copy) {
        // Records the clipboard's change count even without a document.
        clipboardCommand(QLatin1Char('c'));
        if (document_)
            render();
        return;
    }
    if (name == action::zoomToFitCanvas) {
        zoomToFit();
        return;
    }
    if (name == action::zoomInCanvas) {
        zoom(zoomInFactor);
        return;
    }
    if (name == action::zoomOutCanvas) {
        zoom(zoomOutFactor);
        return;
    }
    if (!document_)
        return;
    if (name == action::undo || name == action::redo) {
        endGestureBeforeEdit();
        name == action::undo ? document_->undo() : document_->redo();
    } else if (name == action::paste) {
        endGestureBeforeEdit();
        clipboardCommand(QLatin1Char('v'));
    } else if (name == action::deleteSelection) {
        endGestureBeforeEdit();
        document_->deleteSelection();
    } else if (name == action::duplicate) {
        endGestureBeforeEdit();
        clipboardCommand(QLatin1Char('d'));
    } else if (name == action::selectAll) {
        endGestureBeforeEdit();
        selectAllItems();
    } else {
        return; // not an action of the canvas
    }
    render();
}

bool BoardCanvasView::validateMenuAction(const QString& name) const
{
    if (!document_)
        return false;
    if (name == action::undo)
        return document_->history().canUndo();
    if (name == action::redo)
        return document_->history().canRedo();
    if (name == action::copy || name == action::deleteSelection || name == action::duplicate)
        return !document_->selection().empty();
    if (name == action::paste)
        return !document_->clipboard().empty() || miroClipboardHTML().has_value();
    return true; // select all, the zoom actions, and actions the canvas does not know
}

void BoardCanvasView::selectAllItems()
{
    IDSet all;
    for (const auto& entry : document_->layout().layouts)
        all.insert(entry.first);
    document_->setSelection(std::move(all));
}

} // namespace zuvo
