#include "ui/Canvas/CanvasMenuActions.h"

#include "ui/Canvas/BoardCanvasView.h"

#include <QApplication>

namespace zuvo {

BoardCanvasView* focusedCanvas() { return qobject_cast<BoardCanvasView*>(QApplication::focusWidget()); }

bool sendMenuAction(const QString& action)
{
    BoardCanvasView* canvas = focusedCanvas();
    if (!canvas)
        return false;
    canvas->performMenuAction(action);
    return true;
}

bool validateFocusedMenuAction(const QString& action)
{
    const BoardCanvasView* canvas = focusedCanvas();
    return canvas && canvas->validateMenuAction(action);
}

} // namespace zuvo
