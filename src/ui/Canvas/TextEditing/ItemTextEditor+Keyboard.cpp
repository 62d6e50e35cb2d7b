// The editor's keys: Escape cancels, Ctrl+Return commits, and the format
// shortcuts toggle; Backspace deletes a whole emoji; everything else is the
// text item's typing.
#include "ui/Canvas/TextEditing/ItemTextEditor.h"

#include "core/Model/RichText/BackspaceDeletion.h"

#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>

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

bool ItemTextEditor::isBackspace(const QKeyEvent& event)
{
    // As the text item takes it: Shift makes no difference.
    return event.key() == Qt::Key_Backspace && !(event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
}

bool ItemTextEditor::deleteEmojiBeforeCaret()
{
    QTextCursor cursor = text_->textCursor();
    if (cursor.hasSelection() || cursor.atBlockStart())
        return false;
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    // The text item's own Backspace takes one code point: it is left that,
    // with its undo steps, whenever one code point is all that goes.
    const auto start = emojiBackspaceStart(text, cursor.position() - block.position());
    if (!start)
        return false;
    cursor.setPosition(block.position() + int(*start), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    text_->setTextCursor(cursor);
    return true;
}

void ItemTextEditor::keyPressEvent(QKeyEvent* event)
{
    const KeyAction action = keyAction(event->key(), event->modifiers());
    if (action == KeyAction::none) {
        if (isBackspace(*event) && deleteEmojiBeforeCaret()) {
            event->accept();
            return;
        }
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
