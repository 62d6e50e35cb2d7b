#include "ui/Canvas/BoardCanvasHost.h"

#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/Document/BoardDocument.h"

#include <QMetaObject>

namespace zuvo {

BoardCanvasView* BoardCanvasHost::makeView(QWidget* parent) const
{
    auto* view = new BoardCanvasView(parent);
    view->setFormatState(formatState);
    view->pasteState().miro = miroPaste;
    view->setController(controller);
    if (controller)
        controller->setView(view);

    // The controller hears of new statistics one turn of the event loop later,
    // never inside a render pass; a value for a controller that is gone is dropped.
    QPointer<CanvasController> weakController = controller;
    view->onStatsChange = [weakController](const BoardCanvasView::Stats& stats) {
        if (!weakController)
            return;
        QMetaObject::invokeMethod(
            weakController.data(),
            [weakController, stats] {
                if (weakController)
                    weakController->setStats(stats);
            },
            Qt::QueuedConnection);
    };

    view->load(document, assets);
    view->setImageProgress(imageProgress);
    coordinator->loadedDocument = document;
    return view;
}

void BoardCanvasHost::update(BoardCanvasView& view) const
{
    view.pasteState().miro = miroPaste;
    view.setActive(isActive);
    if (coordinator->loadedDocument && coordinator->loadedDocument.data() == document) {
        view.setImageProgress(imageProgress);
        view.setAssets(assets);
        return;
    }
    coordinator->loadedDocument = document;
    view.load(document, assets);
    view.setImageProgress(imageProgress);
}

} // namespace zuvo
