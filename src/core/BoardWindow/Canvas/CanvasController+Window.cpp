// The board window's reactions that go through the controller: document
// revisions, overview modes, a newly opened board, find and revealing an item.
#include "core/BoardWindow/Canvas/CanvasController.h"

#include "core/BoardWindow/Canvas/CanvasViewLink.h"
#include "core/Document/BoardDocument.h"

namespace zuvo {

// An open find goes through refresh(false), so stepping position survives the edit. The overview
// call does no work while the canvas mode is on.
void CanvasController::documentRevisionChanged()
{
    if (find_.isPresented())
        find_.refresh(false);
    overview_.refresh();
}

void CanvasController::overviewModeChanged()
{
    if (overview_.mode() == BoardViewMode::canvas)
        return;
    // The edit is committed here because setTool(select) below does not do it: by then the view
    // reads back select, and setTool ends edits only for other tools.
    if (CanvasViewLink* link = view())
        link->endTextEditing(true);
    find_.close();
    setTool(CanvasTool::select);
}

void CanvasController::openBoardChanged()
{
    setTool(CanvasTool::select);
    find_.close();
    overview_.reset();
}

void CanvasController::presentFind(BoardDocument& document)
{
    if (CanvasViewLink* link = view())
        link->endTextEditing(true);
    overview_.setMode(BoardViewMode::canvas);
    find_.present(document);
}

void CanvasController::closeFind()
{
    // Closing reports an empty match list to the view, which clears its outlines before it takes
    // the keyboard.
    find_.close();
    if (CanvasViewLink* link = view())
        link->takeKeyboardFocus();
}

void CanvasController::revealItem(std::int64_t id)
{
    overview_.setMode(BoardViewMode::canvas);
    CanvasViewLink* link = view();
    if (!link)
        return;
    if (BoardDocument* document = link->shownDocument())
        document->setSelection({id});
    // The link is fetched again because changing the selection can run observers that unlink or
    // destroy the view; view() is then null.
    if (CanvasViewLink* still = view()) {
        still->focus(id);
        still->render();
    }
}

} // namespace zuvo
