#include "ui/App/FocusedMenuActions.h"

#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/CanvasMenuActions.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <functional>

namespace zuvo {

namespace {

namespace canvasAction = CanvasMenuAction;

bool clipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// A text widget's answer: whether it knows the action, and whether it can act.
struct TextAnswer {
    bool knows = false;
    bool canAct = false;
};

TextAnswer lineEditAnswer(QLineEdit& edit, const QString& action, bool perform)
{
    const bool writable = !edit.isReadOnly();
    const bool selected = edit.hasSelectedText();
    const bool copyable = selected && edit.echoMode() == QLineEdit::Normal;
    struct Entry {
        QLatin1StringView name;
        bool canAct;
        std::function<void()> run;
    };
    const Entry entries[] = {
        {canvasAction::undo, writable && edit.isUndoAvailable(), [&] { edit.undo(); }},
        {canvasAction::redo, writable && edit.isRedoAvailable(), [&] { edit.redo(); }},
        {QLatin1StringView("cut:"), writable && copyable, [&] { edit.cut(); }},
        {canvasAction::copy, copyable, [&] { edit.copy(); }},
        {canvasAction::paste, writable && clipboardHasText(), [&] { edit.paste(); }},
        {canvasAction::deleteSelection, writable && selected, [&] { edit.del(); }},
        {canvasAction::selectAll, !edit.text().isEmpty(), [&] { edit.selectAll(); }},
    };
    for (const Entry& entry : entries)
        if (action == entry.name) {
            if (perform && entry.canAct)
                entry.run();
            return {true, entry.canAct};
        }
    return {};
}

template <class Editor>
TextAnswer textEditAnswer(Editor& edit, const QString& action, bool perform)
{
    const bool writable = !edit.isReadOnly();
    const bool selected = edit.textCursor().hasSelection();
    const bool empty = edit.document()->isEmpty();
    struct Entry {
        QLatin1StringView name;
        bool canAct;
        std::function<void()> run;
    };
    const Entry entries[] = {
        {canvasAction::undo, writable && edit.document()->isUndoAvailable(), [&] { edit.undo(); }},
        {canvasAction::redo, writable && edit.document()->isRedoAvailable(), [&] { edit.redo(); }},
        {QLatin1StringView("cut:"), writable && selected, [&] { edit.cut(); }},
        {canvasAction::copy, selected, [&] { edit.copy(); }},
        {canvasAction::paste, writable && edit.canPaste(), [&] { edit.paste(); }},
        {canvasAction::deleteSelection, writable && selected, [&] { edit.textCursor().removeSelectedText(); }},
        {canvasAction::selectAll, !empty, [&] { edit.selectAll(); }},
    };
    for (const Entry& entry : entries)
        if (action == entry.name) {
            if (perform && entry.canAct)
                entry.run();
            return {true, entry.canAct};
        }
    return {};
}

TextAnswer canvasAnswer(BoardCanvasView& canvas, const QString& action, bool perform)
{
    if (action == FocusedMenuAction::cut) {
        // The canvas has no cut of its own: a copy, then a delete.
        const bool canAct = canvas.validateMenuAction(canvasAction::copy) &&
                            canvas.validateMenuAction(canvasAction::deleteSelection);
        if (perform && canAct) {
            canvas.performMenuAction(canvasAction::copy);
            canvas.performMenuAction(canvasAction::deleteSelection);
        }
        return {true, canAct};
    }
    if (perform)
        canvas.performMenuAction(action);
    return {true, canvas.validateMenuAction(action)};
}

TextAnswer answer(QWidget* widget, const QString& action, bool perform)
{
    if (auto* canvas = qobject_cast<BoardCanvasView*>(widget))
        return canvasAnswer(*canvas, action, perform);
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return lineEditAnswer(*line, action, perform);
    if (auto* text = qobject_cast<QTextEdit*>(widget))
        return textEditAnswer(*text, action, perform);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        return textEditAnswer(*plain, action, perform);
    return {};
}

TextAnswer ask(const QString& action, QWidget* focus, bool perform)
{
    for (QWidget* widget = focus ? focus : QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        const TextAnswer a = answer(widget, action, perform);
        if (a.knows)
            return a;
        if (widget->isWindow())
            break;
    }
    return {};
}

} // namespace

bool sendFocusedMenuAction(const QString& action, QWidget* focus)
{
    return ask(action, focus, true).knows;
}

bool canPerformFocusedMenuAction(const QString& action, QWidget* focus)
{
    return ask(action, focus, false).canAct;
}

} // namespace zuvo
