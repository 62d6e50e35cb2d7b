// Plain keys (editing, Tab cycling, nudging, Space for panning, tool letters) and
// the canvas's own Ctrl shortcuts. Keys an open text editor passes on, and keys
// no table here handles, go on to the platform.
#include "ui/Canvas/BoardCanvasView.h"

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

// The canvas itself does not count: only a focused descendant, such as an open text editor, makes
// this true and keeps keys away from the canvas.
bool BoardCanvasView::focusIsInChild() const
{
    const QWidget* focused = QApplication::focusWidget();
    return focused && focused != this && isAncestorOf(focused);
}

void BoardCanvasView::keyPressEvent(QKeyEvent* event)
{
    // Shortcuts are tried before plain keys, and keyDown runs only if no shortcut matched. When
    // both decline, QWidget gets the event.
    if (!focusIsInChild() && (performKeyEquivalent(*event) || keyDown(*event))) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BoardCanvasView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        // X11 sends a release before every repeated press: only the last release counts.
        if (!event->isAutoRepeat())
            isSpaceDown_ = false;
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// Returns true when the key was used. Cases that break share the render at the end; those that
// return skip it.
bool BoardCanvasView::keyDown(const QKeyEvent& event)
{
    if (!document_)
        return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const double step = hasShift(modifiers) ? shiftNudgeStep : nudgeStep;
    // A running gesture is finished first, so a drag in progress records its own move before the
    // nudge is applied. World y grows downwards: Shift with Up passes {0, -10}, plain Right passes
    // {1, 0}.
    const auto nudge = [&](Point offset) {
        endGestureBeforeEdit();
        document_->moveItems(document_->selection(), false, offset);
    };
    switch (canvasKey(event.key())) {
    case CanvasKey::returnKey: {
        const IDSet& selection = document_->selection();
        // Checked before the gesture is ended, so a Return that cannot open an editor leaves a
        // running drag untouched.
        if (selection.size() != 1 || !canEdit(*selection.begin()))
            return false;
        endGestureBeforeEdit();
        beginTextEditing(*document_->selection().begin());
        break;
    }
    case CanvasKey::tab:
        endGestureBeforeEdit();
        // Qt usually reports Shift+Tab as Key_Backtab, so either the modifier or that key code
        // selects the other direction.
        document_->selectNext(hasShift(modifiers) || event.key() == Qt::Key_Backtab);
        break;
    case CanvasKey::space:
        // The flag is tested as well as the repeat: after focusOutEvent has cleared it, a repeat
        // from a key still held sets it again.
        if (isSpaceDown_ && event.isAutoRepeat())
            return true; // held down: nothing changes
        isSpaceDown_ = true;
        break;
    case CanvasKey::deleteKey:
        endGestureBeforeEdit();
        document_->deleteSelection();
        break;
    case CanvasKey::escape:
        // The selection is cleared only with the select tool active and no creation under way;
        // otherwise, also without a controller, Escape goes to cancelCreation.
        if (!creation_ && controller_ && controller_->tool() == CanvasTool::select)
            document_->setSelection({});
        else
            cancelCreation();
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
        // Shift is not refused, and the characters are lower-cased, so a tool letter works with or
        // without it.
        if (hasControl(modifiers) || hasOption(modifiers) || hasCommand(modifiers))
            return false;
        return toolShortcut(keyCharacters(event.key(), modifiers).toLower());
    }
    render();
    return true;
}

bool BoardCanvasView::performKeyEquivalent(const QKeyEvent& event)
{
    // A recognised shortcut counts as handled even when there is no document to act on, so it
    // never falls through to keyDown.
    const std::optional<KeyEquivalent> shortcut = keyEquivalent(event.key(), event.modifiers());
    if (!shortcut)
        return false;
    switch (*shortcut) {
    case KeyEquivalent::undo:
    case KeyEquivalent::redo:
        if (document_) {
            endGestureBeforeEdit();
            *shortcut == KeyEquivalent::undo ? document_->undo() : document_->redo();
        }
        break;
    case KeyEquivalent::selectAll:
        if (document_) {
            endGestureBeforeEdit();
            selectAllItems();
        }
        break;
    case KeyEquivalent::copy:
        // Copying does not edit the board, so unlike paste and duplicate it lets a running gesture
        // continue.
        clipboardCommand(QLatin1Char('c'));
        break;
    case KeyEquivalent::paste:
        endGestureBeforeEdit();
        clipboardCommand(QLatin1Char('v'));
        break;
    case KeyEquivalent::duplicate:
        endGestureBeforeEdit();
        clipboardCommand(QLatin1Char('d'));
        break;
    case KeyEquivalent::zoomToFit:
        // The flag must be set before fitIfNeeded is called. An open text edit is then committed
        // before the render below, not during it.
        needsFit_ = true;
        fitIfNeeded();
        commitTextEditingIfViewportChanged();
        break;
    case KeyEquivalent::zoomIn:
        // The fixed point is the view's centre, for example (400, 300) in an 800 by 600 view.
        changeViewport(zoomedAbout(viewport_, {width() / 2.0, height() / 2.0}, zoomInFactor));
        break;
    case KeyEquivalent::zoomOut:
        changeViewport(zoomedAbout(viewport_, {width() / 2.0, height() / 2.0}, zoomOutFactor));
        break;
    }
    render();
    return true;
}

// Neither ends a gesture nor renders; the callers do both where needed.
void BoardCanvasView::clipboardCommand(QChar character)
{
    if (character == QLatin1Char('c')) {
        if (document_)
            document_->copySelection();
        // Records the clipboard's change count, which paste later compares to tell whether the
        // internal copy is still fresh.
        noteInternalCopy();
    } else if (character == QLatin1Char('v')) {
        paste();
    } else if (character == QLatin1Char('d') && document_) {
        // Copying copies nothing when no movable item is selected, and would leave
        // an older copy in the clipboard: never insert that one again.
        if (document_->movableRoots(document_->selection()).empty())
            return;
        // Duplicating goes through the document's own clipboard, so it overwrites an earlier copy
        // there, yet the recorded change count stays as it was.
        document_->copySelection();
        if (!document_->clipboard().empty())
            document_->insertItems(document_->clipboard(), duplicateOffset);
    }
}

// Predicts, without acting, which keys the canvas wants, so it has to stay in step with
// performKeyEquivalent and keyDown. It can claim more than they use: Return is claimed even when
// keyDown then declines it.
bool BoardCanvasView::handlesShortcut(const QKeyEvent& event) const
{
    if (focusIsInChild())
        return false;
    if (keyEquivalent(event.key(), event.modifiers()))
        return true;
    if (!document_)
        return false;
    if (canvasKey(event.key()) != CanvasKey::other)
        return true;
    const Qt::KeyboardModifiers m = event.modifiers();
    return controller_ && !hasControl(m) && !hasOption(m) && !hasCommand(m) &&
           toolForShortcut(keyCharacters(event.key(), m).toLower());
}

bool BoardCanvasView::routeEditingEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The application's menu shortcuts would take these keys before the canvas sees them.
        auto* key = static_cast<QKeyEvent*>(event);
        if (!handlesShortcut(*key))
            return false;
        // Accepting the override makes Qt deliver the key as an ordinary KeyPress instead of
        // triggering a shortcut.
        key->accept();
        return true;
    }
    case QEvent::KeyPress: {
        // QWidget moves the focus on Tab before the key handler runs.
        auto* key = static_cast<QKeyEvent*>(event);
        // keyDown comes last in the condition, so it runs here for Tab alone. Without a document
        // it declines, and Tab moves the focus as usual.
        if (canvasKey(key->key()) != CanvasKey::tab || focusIsInChild() || !keyDown(*key))
            return false;
        key->accept();
        return true;
    }
    case QEvent::NativeGesture:
        return pinchEvent(static_cast<QNativeGestureEvent*>(event));
    default:
        return false;
    }
}

} // namespace zuvo
