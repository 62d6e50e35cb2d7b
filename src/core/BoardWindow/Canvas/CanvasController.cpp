#include "core/BoardWindow/Canvas/CanvasController.h"

#include "core/BoardWindow/Canvas/CanvasViewLink.h"
#include "core/Document/BoardDocument.h"

namespace zuvo {

CanvasController::CanvasController(QObject* parent) : QObject(parent) {}

CanvasController::~CanvasController() = default;

void CanvasController::setStats(const CanvasStats& stats)
{
    const bool changed = !(stats == stats_);
    stats_ = stats;
    if (changed)
        emit statsChanged();
}

void CanvasController::setShape(ShapeKind shape)
{
    if (shape == shape_)
        return;
    shape_ = shape;
    emit shapeChanged();
}

void CanvasController::setTool(CanvasTool tool)
{
    if (tool != tool_) {
        tool_ = tool;
        emit toolChanged();
    }
    CanvasViewLink* link = view();
    if (!link)
        return;
    // The view reads the tool back through its own link to this controller.
    if (link->currentTool() != CanvasTool::select)
        link->endTextEditing(true);
    if (CanvasViewLink* still = view()) { // ending the edit may have run arbitrary code
        still->refreshCursor();
        still->takeKeyboardFocus();
    }
}

CanvasViewLink* CanvasController::view() const { return viewObject_ ? view_ : nullptr; }

void CanvasController::setView(CanvasViewLink* view)
{
    view_ = view;
    viewObject_ = view ? view->linkObject() : nullptr;
    if (!viewObject_)
        view_ = nullptr;
}

void CanvasController::attachFindResults()
{
    find_.close();
    // The results follow the view that is linked now, held weakly: once it is
    // gone they are dropped.
    QPointer<QObject> viewObject = viewObject_;
    CanvasViewLink* link = view();
    find_.setOnResults([viewObject, link](const BoardFindViewModel::Matches& matches,
                                          std::optional<std::int64_t> current, bool reveal) {
        if (viewObject && link)
            link->setFind(matches, current, reveal);
    });
}

void CanvasController::performOnDocument(const std::function<void(BoardDocument&)>& operation)
{
    CanvasViewLink* link = view();
    if (!link)
        return;
    BoardDocument* document = link->shownDocument();
    if (!document)
        return;
    operation(*document); // the view redraws from the document's change signal
}

void CanvasController::undo()
{
    performOnDocument([](BoardDocument& document) { document.undo(); });
}

void CanvasController::redo()
{
    performOnDocument([](BoardDocument& document) { document.redo(); });
}

} // namespace zuvo
