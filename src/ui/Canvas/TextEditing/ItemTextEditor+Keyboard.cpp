// The editor's keys: Escape cancels, Ctrl+Return commits, and the format
// shortcuts toggle; everything else is the text item's typing.
#include "ui/Canvas/TextEditing/ItemTextEditor.h"

#include <QKeyEvent>

namespace zuvo {

ItemTextEditor::KeyAction ItemTextEditor::keyAction(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Escape)
        return KeyAction::cancel;
    if (!(modifiers & Qt::ControlModifier))
        return KeyAction::none;
    if (modifiers & Qt::ShiftModifier)
        return key == Qt::Key_X ? KeyAction::strike : KeyAction::none;
    switch (key) {
    case Qt::Key_Return:
        return KeyAction::commit;
    case Qt::Key_B:
        return KeyAction::bold;
    case Qt::Key_I:
        return KeyAction::italic;
    case Qt::Key_U:
        return KeyAction::underline;
    default:
        return KeyAction::none;
    }
}

void ItemTextEditor::keyPressEvent(QKeyEvent* event)
{
    const KeyAction action = keyAction(event->key(), event->modifiers());
    if (action == KeyAction::none) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    event->accept();
    switch (action) {
    case KeyAction::none:
        break;
    case KeyAction::cancel:
        call(onCancel_);
        break;
    case KeyAction::commit:
        call(onCommit_);
        break;
    case KeyAction::bold:
        toggle(TextFormat::bold);
        break;
    case KeyAction::italic:
        toggle(TextFormat::italic);
        break;
    case KeyAction::underline:
        toggle(TextFormat::underline);
        break;
    case KeyAction::strike:
        toggle(TextFormat::strike);
        break;
    }
}

} // namespace zuvo
