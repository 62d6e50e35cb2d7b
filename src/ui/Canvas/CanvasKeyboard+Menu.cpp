// The menu actions that reach the canvas while it has the keyboard focus, and
// their enabled state.
#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "core/Document/BoardDocument.h"
#include "ui/Canvas/CanvasMenuActions.h"
#include "ui/Canvas/Editing/CanvasNavigation.h"

namespace zuvo {

namespace action = CanvasMenuAction;

void CanvasKeyboard::performMenuAction(const QString& name)
{
    if (name == action::copy) {
        // Records the clipboard's change count even without a document.
        clipboardCommand(QLatin1Char('c'));
        return;
    }
    if (name == action::zoomToFitCanvas) {
        d_.view.zoomToFit();
        return;
    }
    if (name == action::zoomInCanvas) {
        d_.view.zoom(zoomInFactor);
        return;
    }
    if (name == action::zoomOutCanvas) {
        d_.view.zoom(zoomOutFactor);
        return;
    }
    if (!d_.document)
        return;
    if (name == action::undo || name == action::redo) {
        d_.pointer.endGestureBeforeEdit();
        name == action::undo ? d_.document->undo() : d_.document->redo();
    } else if (name == action::paste) {
        d_.pointer.endGestureBeforeEdit();
        clipboardCommand(QLatin1Char('v'));
    } else if (name == action::deleteSelection) {
        d_.pointer.endGestureBeforeEdit();
        d_.document->deleteSelection();
    } else if (name == action::duplicate) {
        d_.pointer.endGestureBeforeEdit();
        clipboardCommand(QLatin1Char('d'));
    } else if (name == action::selectAll) {
        d_.pointer.endGestureBeforeEdit();
        selectAllItems();
    }
    // What the actions change in the document redraws the view; other
    // actions are not the canvas's.
}

bool CanvasKeyboard::validateMenuAction(const QString& name) const
{
    if (!d_.document)
        return false;
    if (name == action::undo)
        return d_.document->history().canUndo();
    if (name == action::redo)
        return d_.document->history().canRedo();
    if (name == action::copy || name == action::deleteSelection || name == action::duplicate)
        return !d_.document->selection().empty();
    if (name == action::paste)
        return !d_.document->clipboard().empty() || d_.view.miroClipboardHTML().has_value();
    return true; // select all, the zoom actions, and actions the canvas does not know
}

void CanvasKeyboard::selectAllItems()
{
    IDSet all;
    for (const auto& entry : d_.document->layout().layouts)
        all.insert(entry.first);
    d_.document->setSelection(std::move(all));
}

} // namespace zuvo
