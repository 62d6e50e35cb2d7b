// The menu commands that reach the canvas while it has the keyboard focus, and
// their enabled state.
#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "core/Document/BoardDocument.h"
#include "ui/Canvas/Editing/CanvasNavigation.h"

namespace zuvo {

void CanvasKeyboard::performMenuAction(MenuCommand command)
{
    switch (command) {
    case MenuCommand::copy:
        // Records the clipboard's change count even without a document.
        clipboardCommand(QLatin1Char('c'));
        return;
    case MenuCommand::zoomToFit:
        d_.view.zoomToFit();
        return;
    case MenuCommand::zoomIn:
        d_.view.zoom(zoomInFactor);
        return;
    case MenuCommand::zoomOut:
        d_.view.zoom(zoomOutFactor);
        return;
    case MenuCommand::cut:
        return; // not the canvas's
    default:
        break;
    }
    if (!d_.document)
        return;
    d_.pointer.endGestureBeforeEdit();
    switch (command) {
    case MenuCommand::undo:
        d_.document->undo();
        break;
    case MenuCommand::redo:
        d_.document->redo();
        break;
    case MenuCommand::paste:
        clipboardCommand(QLatin1Char('v'));
        break;
    case MenuCommand::deleteSelection:
        d_.document->deleteSelection();
        break;
    case MenuCommand::duplicate:
        clipboardCommand(QLatin1Char('d'));
        break;
    case MenuCommand::selectAll:
        selectAllItems();
        break;
    default:
        break;
    }
    // What the commands change in the document redraws the view.
}

bool CanvasKeyboard::validateMenuAction(MenuCommand command) const
{
    if (!d_.document)
        return false;
    switch (command) {
    case MenuCommand::undo:
        return d_.document->history().canUndo();
    case MenuCommand::redo:
        return d_.document->history().canRedo();
    case MenuCommand::copy:
    case MenuCommand::deleteSelection:
    case MenuCommand::duplicate:
        return !d_.document->selection().empty();
    case MenuCommand::paste:
        return !d_.document->clipboard().empty() || d_.view.miroClipboardHTML().has_value();
    default:
        return true; // select all, the zoom commands, and cut, which is not the canvas's
    }
}

void CanvasKeyboard::selectAllItems()
{
    IDSet all;
    for (const auto& entry : d_.document->layout().layouts)
        all.insert(entry.first);
    d_.document->setSelection(std::move(all));
}

} // namespace zuvo
