/*
 * Routes a menu command up the widget tree from the focus until a widget knows it. ask() walks the
 * parents, answer() picks the handler by widget type, and the handler reports whether it knows the
 * command and whether it can act. Sending a command and checking whether it is available take the
 * same path, differing just in the perform flag.
 */
#include "ui/App/FocusedMenuActions.h"

#include "ui/Canvas/BoardCanvasView.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <functional>

namespace zuvo {

namespace {

bool clipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// A text widget's answer: whether it knows the command, and whether it can act.
struct TextAnswer {
    // A widget that knows a command but cannot act still ends the search: deleteSelection in a
    // read-only line edit gives {true, false}, so a canvas above it is not asked to delete.
    bool knows = false;
    bool canAct = false;
};

TextAnswer lineEditAnswer(QLineEdit& edit, MenuCommand command, bool perform)
{
    const bool writable = !edit.isReadOnly();
    const bool selected = edit.hasSelectedText();
    // Copy and cut need normal echo, since a line edit does not copy masked text; a selection in a
    // password field can still be deleted.
    const bool copyable = selected && edit.echoMode() == QLineEdit::Normal;
    struct Entry {
        MenuCommand command;
        bool canAct;
        std::function<void()> run;
    };
    // del() without a selection would remove the character after the cursor, so deleteSelection
    // requires one. The lambdas hold references to edit and run before this function returns.
    const Entry entries[] = {
        {MenuCommand::undo, writable && edit.isUndoAvailable(), [&] { edit.undo(); }},
        {MenuCommand::redo, writable && edit.isRedoAvailable(), [&] { edit.redo(); }},
        {MenuCommand::cut, writable && copyable, [&] { edit.cut(); }},
        {MenuCommand::copy, copyable, [&] { edit.copy(); }},
        {MenuCommand::paste, writable && clipboardHasText(), [&] { edit.paste(); }},
        {MenuCommand::deleteSelection, writable && selected, [&] { edit.del(); }},
        {MenuCommand::selectAll, !edit.text().isEmpty(), [&] { edit.selectAll(); }},
    };
    for (const Entry& entry : entries)
        if (command == entry.command) {
            if (perform && entry.canAct)
                entry.run();
            return {true, entry.canAct};
        }
    return {};
}

// QTextEdit and QPlainTextEdit share these member names but no base class that declares them,
// hence a template.
template <class Editor> TextAnswer textEditAnswer(Editor& edit, MenuCommand command, bool perform)
{
    const bool writable = !edit.isReadOnly();
    const bool selected = edit.textCursor().hasSelection();
    const bool empty = edit.document()->isEmpty();
    struct Entry {
        MenuCommand command;
        bool canAct;
        std::function<void()> run;
    };
    // textCursor() returns a copy, yet removing its selection edits the document itself.
    const Entry entries[] = {
        {MenuCommand::undo, writable && edit.document()->isUndoAvailable(), [&] { edit.undo(); }},
        {MenuCommand::redo, writable && edit.document()->isRedoAvailable(), [&] { edit.redo(); }},
        {MenuCommand::cut, writable && selected, [&] { edit.cut(); }},
        {MenuCommand::copy, selected, [&] { edit.copy(); }},
        {MenuCommand::paste, writable && edit.canPaste(), [&] { edit.paste(); }},
        {MenuCommand::deleteSelection, writable && selected, [&] { edit.textCursor().removeSelectedText(); }},
        {MenuCommand::selectAll, !empty, [&] { edit.selectAll(); }},
    };
    for (const Entry& entry : entries)
        if (command == entry.command) {
            if (perform && entry.canAct)
                entry.run();
            return {true, entry.canAct};
        }
    return {};
}

TextAnswer canvasAnswer(BoardCanvasView& canvas, MenuCommand command, bool perform)
{
    if (command == MenuCommand::cut) {
        // The canvas has no cut of its own: a copy, then a delete.
        const bool canAct = canvas.validateMenuAction(MenuCommand::copy)
                            && canvas.validateMenuAction(MenuCommand::deleteSelection);
        if (perform && canAct) {
            canvas.performMenuAction(MenuCommand::copy);
            canvas.performMenuAction(MenuCommand::deleteSelection);
        }
        return {true, canAct};
    }
    if (perform)
        canvas.performMenuAction(command);
    // With perform set, this is read after the command ran, so canAct describes the canvas as the
    // command left it.
    return {true, canvas.validateMenuAction(command)};
}

TextAnswer answer(QWidget* widget, MenuCommand command, bool perform)
{
    if (auto* canvas = qobject_cast<BoardCanvasView*>(widget))
        return canvasAnswer(*canvas, command, perform);
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return lineEditAnswer(*line, command, perform);
    if (auto* text = qobject_cast<QTextEdit*>(widget))
        return textEditAnswer(*text, command, perform);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        return textEditAnswer(*plain, command, perform);
    return {};
}

TextAnswer ask(MenuCommand command, QWidget* focus, bool perform)
{
    for (QWidget* widget = focus ? focus : QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        const TextAnswer a = answer(widget, command, perform);
        if (a.knows)
            return a;
        // The window itself has been asked by now; stopping here keeps a dialog's command from
        // reaching the window that is its parent.
        if (widget->isWindow())
            break;
    }
    return {};
}

} // namespace

// True means a widget took the command, even if it could not act on it.
bool sendFocusedMenuAction(MenuCommand command, QWidget* focus) { return ask(command, focus, true).knows; }

bool canPerformFocusedMenuAction(MenuCommand command, QWidget* focus) { return ask(command, focus, false).canAct; }

} // namespace zuvo
