/*
 * Checks keyboard handling at two levels. The first tests call the pure mapping functions that
 * turn a Qt key and its modifiers into a canvas key, a character or a shortcut. The others send
 * key events to a view and read the outcome from the document, the controller's tool and the undo
 * stack, while the value returned by the key helper tells whether the view took the key. Within
 * such a test the presses share one document, so later expectations build on the positions,
 * selection and tool that earlier presses left.
 */
#include "CanvasHarness.h"

#include "ui/Canvas/Editing/CanvasKeys.h"
#include "ui/Canvas/ClipboardChangeCounter.h"
#include "ui/Canvas/CanvasKeyboard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using namespace canvastest;

// ---- Key mapping

TEST(CanvasKeyMappingTests, FixedKeys)
{
    struct Case {
        int qtKey;
        CanvasKey key;
    };
    // Qt reports Shift+Tab as Key_Backtab. Both map to the same canvas key, so that value alone
    // cannot tell forward from backward.
    for (const Case c : {Case{Qt::Key_Return, CanvasKey::returnKey}, Case{Qt::Key_Enter, CanvasKey::returnKey},
                         Case{Qt::Key_Tab, CanvasKey::tab}, Case{Qt::Key_Backtab, CanvasKey::tab},
                         Case{Qt::Key_Space, CanvasKey::space}, Case{Qt::Key_Backspace, CanvasKey::deleteKey},
                         Case{Qt::Key_Delete, CanvasKey::deleteKey}, Case{Qt::Key_Escape, CanvasKey::escape},
                         Case{Qt::Key_Left, CanvasKey::left}, Case{Qt::Key_Right, CanvasKey::right},
                         Case{Qt::Key_Down, CanvasKey::down}, Case{Qt::Key_Up, CanvasKey::up},
                         Case{Qt::Key_S, CanvasKey::other}, Case{Qt::Key_F1, CanvasKey::other}})
        EXPECT_EQ(canvasKey(c.qtKey), c.key) << c.qtKey;
}

TEST(CanvasKeyMappingTests, CharactersIgnoreEveryModifierButShift)
{
    // Qt::Key_S has the code of the capital letter, so the lower case has to be produced when
    // Shift is absent.
    EXPECT_EQ(keyCharacters(Qt::Key_S, Qt::NoModifier), QStringLiteral("s"));
    EXPECT_EQ(keyCharacters(Qt::Key_S, Qt::ShiftModifier), QStringLiteral("S"));
    // Ctrl and Alt are dropped rather than making the result empty or a control character.
    EXPECT_EQ(keyCharacters(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier), QStringLiteral("s"));
    EXPECT_EQ(keyCharacters(Qt::Key_Plus, Qt::ShiftModifier), QStringLiteral("+"));
    EXPECT_EQ(keyCharacters(Qt::Key_0, Qt::ControlModifier), QStringLiteral("0"));
    // Qt numbers keys that have no character above the Unicode range, so their codes must give an
    // empty string instead of being converted.
    for (const int silent : {int(Qt::Key_F1), int(Qt::Key_Left), int(Qt::Key_Shift), int(Qt::Key_unknown)})
        EXPECT_TRUE(keyCharacters(silent, Qt::NoModifier).isEmpty()) << silent;
}

TEST(CanvasKeyMappingTests, CtrlShortcuts)
{
    using M = Qt::KeyboardModifier;
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        // Empty when the combination is no canvas shortcut, even if the letter has one with other
        // modifiers: Ctrl+A selects all, Ctrl+Shift+A maps to nothing.
        std::optional<CanvasShortcut> expected;
    };
    const Qt::KeyboardModifiers ctrl = M::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = M::ControlModifier | M::ShiftModifier;
    for (const Case& c : {
             // Zoom in is reached by two keys, because on many layouts plus is Shift and the
             // equals key: Ctrl+Equal covers the press without Shift, Ctrl+Shift+Plus the one with
             // it.
             Case{Qt::Key_Z, ctrl, CanvasShortcut::undo},
             Case{Qt::Key_Z, ctrlShift, CanvasShortcut::redo},
             Case{Qt::Key_A, ctrl, CanvasShortcut::selectAll},
             Case{Qt::Key_A, ctrlShift, std::nullopt},
             Case{Qt::Key_C, ctrl, CanvasShortcut::copy},
             Case{Qt::Key_V, ctrl, CanvasShortcut::paste},
             Case{Qt::Key_D, ctrl, CanvasShortcut::duplicate},
             Case{Qt::Key_0, ctrl, CanvasShortcut::zoomToFit},
             Case{Qt::Key_Equal, ctrl, CanvasShortcut::zoomIn},
             Case{Qt::Key_Plus, ctrlShift, CanvasShortcut::zoomIn},
             Case{Qt::Key_Minus, ctrl, CanvasShortcut::zoomOut},
             Case{Qt::Key_B, ctrl, std::nullopt},
             Case{Qt::Key_Z, Qt::NoModifier, std::nullopt},
             Case{Qt::Key_C, M::AltModifier, std::nullopt},
             Case{Qt::Key_F1, ctrl, std::nullopt},
         })
        EXPECT_EQ(canvasShortcut(c.qtKey, c.modifiers), c.expected) << c.qtKey << " " << c.modifiers.toInt();
}

// ---- The view

TEST(CanvasKeyboardTests, EscapeClearsTheSelectionOrLeavesACreationTool)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    h.doc().setSelection({1});
    EXPECT_TRUE(key(h.view, Qt::Key_Escape));
    EXPECT_TRUE(h.doc().selection().empty());

    // With a creation tool active, Escape only goes back to the select tool. The selection made
    // here must survive that press.
    h.doc().setSelection({1});
    h.controller.setTool(CanvasTool::frame);
    EXPECT_TRUE(key(h.view, Qt::Key_Escape));
    EXPECT_EQ(h.controller.tool(), CanvasTool::select);
    EXPECT_EQ(h.doc().selection(), (IDSet{1}));
}

TEST(CanvasKeyboardTests, DeleteKeysRemoveTheSelection)
{
    // A new harness for each key keeps the undo count at exactly one deletion.
    for (const int qtKey : {int(Qt::Key_Backspace), int(Qt::Key_Delete)}) {
        CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 400, 100)});
        h.doc().setSelection({1});
        EXPECT_TRUE(key(h.view, qtKey));
        EXPECT_FALSE(h.doc().item(1));
        EXPECT_TRUE(h.doc().item(2));
        EXPECT_EQ(h.undoCount(), 1u);
    }
}

TEST(CanvasKeyboardTests, TabCyclesAndIsNotTakenByTheFocusChain)
{
    // Ids, list order and x positions all rise together here, so the expected order 1, 2, 4 does
    // not show which of them decides the cycle. The first Tab starts from an empty selection.
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 400, 100), connectorBetween(3, 1, 2), noteAt(4, 700, 100)});
    EXPECT_TRUE(key(h.view, Qt::Key_Tab));
    EXPECT_EQ(h.doc().selection(), (IDSet{1}));
    EXPECT_TRUE(key(h.view, Qt::Key_Tab));
    EXPECT_EQ(h.doc().selection(), (IDSet{2}));
    EXPECT_TRUE(key(h.view, Qt::Key_Tab)); // skips the connector
    EXPECT_EQ(h.doc().selection(), (IDSet{4}));
    EXPECT_TRUE(key(h.view, Qt::Key_Backtab, Qt::ShiftModifier));
    EXPECT_EQ(h.doc().selection(), (IDSet{2}));
}

TEST(CanvasKeyboardTests, ArrowsNudgeWithoutReparenting)
{
    CanvasHarness h({frameAt(1, 300, 300, 200, 200), childOf(2, 1, 190, 100, 20, 20), noteAt(3, 700, 700)});
    h.doc().setSelection({2, 3});
    // Shift makes a step 10 points instead of 1: the child goes from x 190 to 200 in its frame,
    // and the next press takes it to 210, beyond the frame's width of 200.
    EXPECT_TRUE(key(h.view, Qt::Key_Right, Qt::ShiftModifier));
    EXPECT_EQ(h.item(2).position, ItemPosition::parent(200, 100));
    EXPECT_TRUE(key(h.view, Qt::Key_Right, Qt::ShiftModifier)); // out past the frame's edge, still its child
    EXPECT_EQ(h.item(2).parent, std::optional<std::int64_t>(1));
    EXPECT_EQ(h.center(3), (Point{720, 700}));
    EXPECT_TRUE(key(h.view, Qt::Key_Down));
    EXPECT_TRUE(key(h.view, Qt::Key_Up));
    EXPECT_TRUE(key(h.view, Qt::Key_Up));
    EXPECT_TRUE(key(h.view, Qt::Key_Left));
    // Two Shift steps brought the note from x 700 to 720 and Left takes off 1. One Down and two Up
    // leave y at 699.
    EXPECT_EQ(h.center(3), (Point{719, 699}));
    // Six presses make six undo steps; successive nudges are not merged.
    EXPECT_EQ(h.undoCount(), 6u);
}

TEST(CanvasKeyboardTests, ToolLetters)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        bool handled;
        // The tool expected after the key. The cases run in order on one controller, so the keys
        // that are not handled expect the connector tool that L chose before them. Moving a row
        // can change what its neighbours must expect.
        CanvasTool tool;
    };
    for (const Case c : {Case{Qt::Key_S, Qt::NoModifier, true, CanvasTool::shape},
                         Case{Qt::Key_F, Qt::NoModifier, true, CanvasTool::frame},
                         Case{Qt::Key_N, Qt::ShiftModifier, true, CanvasTool::sticker},
                         Case{Qt::Key_T, Qt::NoModifier, true, CanvasTool::text},
                         Case{Qt::Key_L, Qt::NoModifier, true, CanvasTool::connector},
                         Case{Qt::Key_V, Qt::AltModifier, false, CanvasTool::connector},
                         Case{Qt::Key_V, Qt::MetaModifier, false, CanvasTool::connector},
                         Case{Qt::Key_X, Qt::NoModifier, false, CanvasTool::connector},
                         Case{Qt::Key_V, Qt::NoModifier, true, CanvasTool::select}}) {
        EXPECT_EQ(key(h.view, c.qtKey, c.modifiers), c.handled) << c.qtKey;
        EXPECT_EQ(h.controller.tool(), c.tool) << c.qtKey;
    }
    // Without a controller no letter is a shortcut.
    h.view.setController(nullptr);
    EXPECT_FALSE(key(h.view, Qt::Key_S));
}

TEST(CanvasKeyboardTests, SpaceIsHeldUntilItsLastReleaseOrAFocusLoss)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    EXPECT_TRUE(keyPress(h.view, Qt::Key_Space));
    EXPECT_TRUE(h.view.keyboard().isSpaceDown());
    // X11's auto-repeat: a release and a press for every repeat.
    keyRelease(h.view, Qt::Key_Space, Qt::NoModifier, true);
    // The last argument marks the event as auto-repeat. Neither half of the repeat may end the
    // hold, or a pan would stop while the key is still down.
    keyPress(h.view, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    EXPECT_TRUE(h.view.keyboard().isSpaceDown());
    keyRelease(h.view, Qt::Key_Space);
    EXPECT_FALSE(h.view.keyboard().isSpaceDown());

    keyPress(h.view, Qt::Key_Space);
    // The release of a key goes to whichever widget has the focus by then, so losing the focus has
    // to end the hold without one.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&h.view, &out);
    EXPECT_FALSE(h.view.keyboard().isSpaceDown());
    press(h.view, {100, 100}); // selects instead of panning
    EXPECT_EQ(h.doc().selection(), (IDSet{1}));
    release(h.view, {100, 100});
}

TEST(CanvasKeyboardTests, CtrlShortcuts)
{
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 400, 100), connectorBetween(3, 1, 2)});
    EXPECT_TRUE(key(h.view, Qt::Key_A, Qt::ControlModifier));
    EXPECT_EQ(h.doc().selection(), (IDSet{1, 2})); // connectors are not selected
    EXPECT_TRUE(key(h.view, Qt::Key_Right));
    EXPECT_EQ(h.center(1), (Point{101, 100}));
    EXPECT_TRUE(key(h.view, Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(h.center(1), (Point{100, 100}));
    EXPECT_TRUE(key(h.view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(h.center(1), (Point{101, 100}));

    h.doc().setSelection({1});
    EXPECT_TRUE(key(h.view, Qt::Key_C, Qt::ControlModifier));
    EXPECT_EQ(h.view.pasteState().copyChangeCount, ClipboardChangeCounter::changeCount());
    EXPECT_TRUE(key(h.view, Qt::Key_V, Qt::ControlModifier));
    ASSERT_EQ(h.doc().board().items.size(), 4u);
    // The copied note stood at (101, 100) after the redo, and the paste lands 24 points further
    // right and down. Reading the last item relies on new items being appended.
    EXPECT_EQ(h.center(h.doc().board().items.back().id), (Point{125, 124}));
    EXPECT_TRUE(key(h.view, Qt::Key_D, Qt::ControlModifier));
    EXPECT_EQ(h.doc().board().items.size(), 5u);
    // Again 24 points on, counted from the pasted note at (125, 124) and not from the note that
    // was copied.
    EXPECT_EQ(h.center(h.doc().board().items.back().id), (Point{149, 148}));

    EXPECT_FALSE(key(h.view, Qt::Key_B, Qt::ControlModifier)); // goes on to the menus
    EXPECT_FALSE(key(h.view, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier));
}

TEST(CanvasKeyboardTests, ReturnOpensTheEditorOnlyOnOneEditableItem)
{
    // The editor needs exactly one selected item, and one that has editable text: two notes fail
    // on the count, the image on its kind.
    CanvasHarness h({noteAt(1, 100, 100), noteAt(2, 400, 100), canvasItem(3, QStringLiteral("image"), 700, 100)});
    h.doc().setSelection({1, 2});
    EXPECT_FALSE(key(h.view, Qt::Key_Return));
    h.doc().setSelection({3});
    EXPECT_FALSE(key(h.view, Qt::Key_Return));
    h.doc().setSelection({1});
    EXPECT_TRUE(key(h.view, Qt::Key_Return));
    EXPECT_NE(h.view.textEditor(), nullptr);
}

TEST(CanvasKeyboardTests, WithoutADocumentOnlyTheCtrlShortcutsAreHandled)
{
    // A bare view, with neither a document nor a controller. Space must not even be recorded as
    // held, whereas Ctrl+Z and Ctrl+A still count as handled.
    BoardCanvasView view;
    view.resize(400, 300);
    EXPECT_FALSE(key(view, Qt::Key_Tab));
    EXPECT_FALSE(key(view, Qt::Key_Delete));
    EXPECT_FALSE(keyPress(view, Qt::Key_Space));
    EXPECT_FALSE(view.keyboard().isSpaceDown());
    EXPECT_TRUE(key(view, Qt::Key_Z, Qt::ControlModifier));
    EXPECT_TRUE(key(view, Qt::Key_A, Qt::ControlModifier));
}

TEST(CanvasKeyboardTests, TheCanvasClaimsItsKeysBeforeMenuShortcuts)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    const auto claims = [&](int qtKey, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::ShortcutOverride, qtKey, modifiers);
        // Qt events start out accepted. Ignoring this one first means that an accepted result can
        // only come from the view. Accepting a ShortcutOverride makes Qt deliver the key as an
        // ordinary press instead of triggering a menu shortcut.
        event.ignore();
        QApplication::sendEvent(&h.view, &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(claims(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_TRUE(claims(Qt::Key_Delete, Qt::NoModifier));
    EXPECT_TRUE(claims(Qt::Key_S, Qt::NoModifier));
    EXPECT_FALSE(claims(Qt::Key_Q, Qt::ControlModifier));
    EXPECT_FALSE(claims(Qt::Key_X, Qt::NoModifier));
}

TEST(CanvasKeyboardTests, EditingKeysEndAGestureFirst)
{
    CanvasHarness h({noteAt(1, 100, 100)});
    press(h.view, {100, 100});
    drag(h.view, {150, 100});
    // The drag is still open 50 points from its start. Ending it first gives the undo a finished
    // move to take back, so the note returns to x 100.
    EXPECT_TRUE(key(h.view, Qt::Key_Z, Qt::ControlModifier)); // the move is recorded, then undone
    EXPECT_EQ(h.center(1), (Point{100, 100}));
    EXPECT_TRUE(h.view.dragIDs().empty());
    // The button is still down as far as the test is concerned, but the gesture is over: these
    // events must neither move the note nor replace the move waiting to be redone.
    drag(h.view, {300, 100});
    release(h.view, {300, 100});
    EXPECT_EQ(h.center(1), (Point{100, 100}));
    EXPECT_TRUE(h.doc().history().canRedo());
}

} // namespace
} // namespace zuvo
