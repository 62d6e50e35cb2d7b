/*
 * Looks up the widget that has the keyboard focus afresh on each call, so a menu command or its
 * enabled state concerns that canvas, and yields false without one.
 */
#include "ui/Canvas/CanvasMenuActions.h"

#include "ui/Canvas/BoardCanvasView.h"

#include <QApplication>

namespace zuvo {

BoardCanvasView* focusedCanvas() { return qobject_cast<BoardCanvasView*>(QApplication::focusWidget()); }

bool sendMenuAction(MenuCommand command)
{
    BoardCanvasView* canvas = focusedCanvas();
    if (!canvas)
        return false;
    canvas->performMenuAction(command);
    return true;
}

bool validateFocusedMenuAction(MenuCommand command)
{
    const BoardCanvasView* canvas = focusedCanvas();
    return canvas && canvas->validateMenuAction(command);
}

} // namespace zuvo
