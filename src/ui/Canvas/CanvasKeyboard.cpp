// Plain keys (editing, Tab cycling, nudging, Space for panning, tool letters) and
// the canvas's own Ctrl shortcuts. Keys an open text editor passes on, and keys
// no table here handles, go on to the platform.
#include "ui/Canvas/BoardCanvasViewPrivate.h"

#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/Document/BoardDocument.h"
#include "ui/Canvas/Editing/CanvasKeys.h"
#include "ui/Canvas/Editing/CanvasNavigation.h"
#include "ui/Canvas/Editing/CreationPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QNativeGestureEvent>

namespace zuvo {

namespace {

// Nudge steps in world units.
constexpr double nudgeStep = 1;
constexpr double shiftNudgeStep = 10;
// Where a duplicate lands, from the copied items.
constexpr Point duplicateOffset{24, 24};

} // namespace

CanvasKeyboard::CanvasKeyboard(BoardCanvasViewPrivate& d, QWidget* widget)
    : d_(d), eventRouter_(widget, [this](QEvent* event) { return routeEditingEvent(event); })
{
}

bool CanvasKeyboard::focusIsInChild() const
{
    const QWidget* focused = QApplication::focusWidget();
    return focused && focused != &d_.view && d_.view.isAncestorOf(focused);
}

bool CanvasKeyboard::keyPress(const QKeyEvent& event)
{
    return !focusIsInChild() && (performShortcutOverride(event) || keyDown(event));
}

bool CanvasKeyboard::keyRelease(const QKeyEvent& event)
{
    if (event.key() != Qt::Key_Space)
        return false;
    // X11 sends a release before every repeated press: only the last release counts.
    if (!event.isAutoRepeat())
        isSpaceDown_ = false;
    return true;
}

bool CanvasKeyboard::keyDown(const QKeyEvent& event)
{
    if (!d_.document)
        return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const double step = hasShiftModifier(modifiers) ? shiftNudgeStep : nudgeStep;
    const auto nudge = [&](Point offset) {
        d_.pointer.endGestureBeforeEdit();
        d_.document->moveItems(d_.document->selection(), false, offset);
    };
    switch (canvasKey(event.key())) {
    case CanvasKey::returnKey: {
        const IDSet& selection = d_.document->selection();
        if (selection.size() != 1 || !d_.view.canEdit(*selection.begin()))
            return false;
        d_.pointer.endGestureBeforeEdit();
        d_.view.beginTextEditing(*d_.document->selection().begin());
        break;
    }
    case CanvasKey::tab:
        d_.pointer.endGestureBeforeEdit();
        d_.document->selectNext(hasShiftModifier(modifiers) || event.key() == Qt::Key_Backtab);
        break;
    case CanvasKey::space:
        if (isSpaceDown_ && event.isAutoRepeat())
            return true; // held down: nothing changes
        isSpaceDown_ = true;
        break;
    case CanvasKey::deleteKey:
        d_.pointer.endGestureBeforeEdit();
        d_.document->deleteSelection();
        break;
    case CanvasKey::escape:
        if (!d_.pointer.creation() && d_.controller && d_.controller->tool() == CanvasTool::select) {
            d_.document->setSelection({});
        } else {
            d_.pointer.cancelCreation();
            d_.renderer.render(); // the rubber band goes
        }
        break;
    case CanvasKey::left:
        nudge({-step, 0});
        break;
    case CanvasKey::right:
        nudge({step, 0});
        break;
    case CanvasKey::down:
        nudge({0, step});
        break;
    case CanvasKey::up:
        nudge({0, -step});
        break;
    case CanvasKey::other:
        if (hasMetaModifier(modifiers) || hasAltModifier(modifiers) || hasControlModifier(modifiers))
            return false;
        return d_.pointer.toolShortcut(keyCharacters(event.key(), modifiers).toLower());
    }
    return true; // what the keys change in the document redraws the view
}

bool CanvasKeyboard::performShortcutOverride(const QKeyEvent& event)
{
    const std::optional<CanvasShortcut> shortcut = canvasShortcut(event.key(), event.modifiers());
    if (!shortcut)
        return false;
    switch (*shortcut) {
    case CanvasShortcut::undo:
    case CanvasShortcut::redo:
        if (d_.document) {
            d_.pointer.endGestureBeforeEdit();
            *shortcut == CanvasShortcut::undo ? d_.document->undo() : d_.document->redo();
        }
        break;
    case CanvasShortcut::selectAll:
        if (d_.document) {
            d_.pointer.endGestureBeforeEdit();
            selectAllItems();
        }
        break;
    case CanvasShortcut::copy:
        clipboardCommand(QLatin1Char('c'));
        break;
    case CanvasShortcut::paste:
        d_.pointer.endGestureBeforeEdit();
        clipboardCommand(QLatin1Char('v'));
        break;
    case CanvasShortcut::duplicate:
        d_.pointer.endGestureBeforeEdit();
        clipboardCommand(QLatin1Char('d'));
        break;
    case CanvasShortcut::zoomToFit:
        d_.view.zoomToFit();
        break;
    case CanvasShortcut::zoomIn:
        d_.view.zoom(zoomInFactor);
        break;
    case CanvasShortcut::zoomOut:
        d_.view.zoom(zoomOutFactor);
        break;
    }
    return true;
}

void CanvasKeyboard::clipboardCommand(QChar character)
{
    if (character == QLatin1Char('c')) {
        if (d_.document)
            d_.document->copySelection();
        d_.view.noteInternalCopy();
    } else if (character == QLatin1Char('v')) {
        d_.view.paste();
    } else if (character == QLatin1Char('d') && d_.document) {
        // Copying copies nothing when no movable item is selected, and would leave
        // an older copy in the clipboard: never insert that one again.
        if (d_.document->movableRoots(d_.document->selection()).empty())
            return;
        d_.document->copySelection();
        if (!d_.document->clipboard().empty())
            d_.document->insertItems(d_.document->clipboard(), duplicateOffset);
    }
}

bool CanvasKeyboard::overridesShortcut(const QKeyEvent& event) const
{
    if (focusIsInChild())
        return false;
    if (canvasShortcut(event.key(), event.modifiers()))
        return true;
    if (!d_.document)
        return false;
    if (canvasKey(event.key()) != CanvasKey::other)
        return true;
    const Qt::KeyboardModifiers m = event.modifiers();
    return d_.controller && !hasMetaModifier(m) && !hasAltModifier(m) && !hasControlModifier(m)
           && toolForShortcut(keyCharacters(event.key(), m).toLower());
}

bool CanvasKeyboard::routeEditingEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The application's menu shortcuts would take these keys before the canvas sees them.
        auto* key = static_cast<QKeyEvent*>(event);
        if (!overridesShortcut(*key))
            return false;
        key->accept();
        return true;
    }
    case QEvent::KeyPress: {
        // QWidget moves the focus on Tab before the key handler runs.
        auto* key = static_cast<QKeyEvent*>(event);
        const CanvasRenderBatch batch(d_);
        if (canvasKey(key->key()) != CanvasKey::tab || focusIsInChild() || !keyDown(*key))
            return false;
        key->accept();
        return true;
    }
    case QEvent::NativeGesture:
        return d_.pointer.pinch(*static_cast<QNativeGestureEvent*>(event));
    default:
        return false;
    }
}

} // namespace zuvo
