/*
 * Filters key presses for the whole application and takes over a Backspace in a QLineEdit when
 * emojiBackspaceStart finds an emoji to delete whole. A true result from deleteEmojiBeforeCaret()
 * passes back through eventFilter() and stops the event, so the field does not delete a second
 * time.
 */
#include "ui/Style/LineEditBackspace.h"

#include "core/Model/RichText/BackspaceDeletion.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace zuvo {

void LineEditBackspace::install()
{
    static LineEditBackspace* installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new LineEditBackspace(qApp);
    qApp->installEventFilter(installed);
}

bool LineEditBackspace::deleteEmojiBeforeCaret(QLineEdit& edit, const QKeyEvent& key)
{
    const bool backspace = key.key() == Qt::Key_Backspace
                           && !(key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (!backspace || edit.isReadOnly() || edit.hasSelectedText() || !edit.inputMask().isEmpty())
        return false;
    const int caret = edit.cursorPosition();
    const auto start = emojiBackspaceStart(edit.text(), caret);
    if (!start)
        return false; // the field's own Backspace deletes the same
    // Selecting and then calling del() edits as a user would, which keeps the undo history;
    // setText() would clear it.
    edit.setSelection(int(*start), caret - int(*start));
    edit.del();
    return true;
}

bool LineEditBackspace::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* edit = qobject_cast<QLineEdit*>(watched);
    return edit && deleteEmojiBeforeCaret(*edit, *static_cast<QKeyEvent*>(event));
}

} // namespace zuvo
