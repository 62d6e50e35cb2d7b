// The item text editor's keys: its shortcuts, Escape and Return, and the
// formats its shortcuts toggle.
#include "ItemTextEditorTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>

using namespace zuvo;
using namespace zuvo::test;

// ---- Keys

TEST(ItemTextEditorKeys, ShortcutTable)
{
    // keyAction is called without an editor, so this table checks the mapping alone. Escape
    // cancels whatever the modifiers. The other shortcuts need Ctrl, and Shift must be absent
    // except for X, where it is required.
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        Action action;
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, Action::cancel},
        {Qt::Key_Escape, ctrl | shift, Action::cancel},
        {Qt::Key_Return, ctrl, Action::commit},
        {Qt::Key_Return, Qt::NoModifier, Action::none}, // a line break
        {Qt::Key_Return, ctrl | shift, Action::none},   // with Shift only X is a shortcut
        {Qt::Key_B, ctrl, Action::bold},
        {Qt::Key_I, ctrl, Action::italic},
        {Qt::Key_U, ctrl, Action::underline},
        {Qt::Key_X, ctrl | shift, Action::strike},
        {Qt::Key_X, ctrl, Action::none}, // cut
        {Qt::Key_B, ctrl | shift, Action::none},
        {Qt::Key_U, ctrl | shift, Action::none},
        {Qt::Key_B, Qt::NoModifier, Action::none}, // typing
        {Qt::Key_X, shift, Action::none},
        {Qt::Key_B, ctrl | Qt::AltModifier, Action::bold}, // Alt and Meta are not looked at
        {Qt::Key_I, ctrl | Qt::MetaModifier, Action::italic},
        {Qt::Key_Z, ctrl, Action::none}, // the text's own undo
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemTextEditor::keyAction(c.key, c.modifiers), c.action) << c.key << " " << c.modifiers;
}

TEST(ItemTextEditorKeys, EscapeCancelsAndInsertsNothing)
{
    // The fixture counts calls to the cancel and commit actions. The text and the modified flag
    // are checked too, because a key that fell through to the text edit could change both.
    Editor e({run("ab")});
    e.key(Qt::Key_Escape);
    EXPECT_EQ(e.cancels, 1);
    EXPECT_EQ(e.commits, 0);
    EXPECT_EQ(e.editor.plainText(), "ab");
    EXPECT_FALSE(e.editor.isModified());
}

// The same key either edits or commits depending on Ctrl. After the commit the text must still be
// "ab\nc", with no second line break.
TEST(ItemTextEditorKeys, ReturnBreaksTheLineAndCtrlReturnCommits)
{
    Editor e({run("ab")});
    e.key(Qt::Key_Return);
    e.type("c");
    EXPECT_EQ(e.editor.plainText(), "ab\nc");
    EXPECT_EQ(e.commits, 0);

    e.key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(e.commits, 1);
    EXPECT_EQ(e.editor.plainText(), "ab\nc");
}

TEST(ItemTextEditorKeys, CtrlReturnWithoutACommitActionIsStillConsumed)
{
    // No actions are set on this bare editor. Ctrl+Return must neither call a missing action nor
    // fall through as a line break, and the same goes for Escape.
    ItemTextEditor editor;
    editor.loadText({run("ab")}, {}, 14);
    QTest::keyClick(&editor, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_EQ(editor.plainText(), "ab");
}

// Qt first offers a key to the focused widget as a shortcut override; if the widget accepts it,
// the key arrives as an ordinary press and the window's shortcut does not fire. The editor depends
// on that to keep its keys.
TEST(ItemTextEditorKeys, TheEditorsKeysComeBeforeTheWindowsShortcuts)
{
    QWidget window;
    // The window owns the editor as its child and deletes it, so the test does not.
    auto* editor = new ItemTextEditor(&window);
    editor->loadText({run("ab")}, {}, 14);
    int windowShortcuts = 0;
    for (const QKeySequence& sequence :
         {QKeySequence(Qt::CTRL | Qt::Key_B), QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_Return)}) {
        // These actions claim keys the editor uses as well. A shortcut only works once its action
        // has been added to a widget, hence addAction.
        auto* action = new QAction(&window);
        action->setShortcut(sequence);
        QObject::connect(action, &QAction::triggered, [&] { ++windowShortcuts; });
        window.addAction(action);
    }
    int cancels = 0;
    editor->setOnCancel([&] { ++cancels; });
    window.show();
    // Window shortcuts and key focus both need an active window. Focus may arrive later through
    // the event loop, so the test waits for it and stops if it never comes.
    QApplication::setActiveWindow(&window);
    editor->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }));

    // With "ab" selected, Ctrl+B has a visible result, so the last check proves that the editor
    // handled the key rather than that nobody did.
    editor->setSelectedRange(0, 2);
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(windowShortcuts, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(editor->activeFormats().contains(TextFormat::bold));
}

// ---- Formats by shortcut

TEST(ItemTextEditorFormats, ShortcutOnASelectionFollowsItsFirstCharacter)
{
    // The selection mixes bold "ab" with plain "cd". Its first character is bold, so the first
    // press removes bold from all four characters, and the second, now starting from plain text,
    // adds it to all four.
    Editor e({run("ab", bold), run("cd")});
    e.editor.setSelectedRange(0, 4);
    e.key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(e.runs(), (Runs{run("abcd")}));
    EXPECT_EQ(e.formatChanges, 1);
    EXPECT_FALSE(e.editor.activeFormats().contains(TextFormat::bold));

    e.key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(e.runs(), (Runs{run("abcd", bold)}));
    EXPECT_EQ(e.formatChanges, 2);
    EXPECT_TRUE(e.editor.activeFormats().contains(TextFormat::bold));
}

TEST(ItemTextEditorFormats, EachShortcutTogglesItsFormatOnASelection)
{
    // Each row ties a shortcut to the format it reports and to the TextRun member it must set, so
    // one loop can check all four.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        TextFormat format;
        bool TextRun::*flag;
    } cases[] = {
        {Qt::Key_B, Qt::ControlModifier, TextFormat::bold, &TextRun::bold},
        {Qt::Key_I, Qt::ControlModifier, TextFormat::italic, &TextRun::italic},
        {Qt::Key_U, Qt::ControlModifier, TextFormat::underline, &TextRun::underline},
        {Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier, TextFormat::strike, &TextRun::strikethrough},
    };
    for (const auto& c : cases) {
        Editor e({run("abc")});
        // The arguments are a start and a length, so this selects just "b". The neighbours must
        // keep their format, which splits the text into three runs.
        e.editor.setSelectedRange(1, 1);
        e.key(c.key, c.modifiers);
        TextRun on = run("b");
        on.*c.flag = true;
        EXPECT_EQ(e.runs(), (Runs{run("a"), on, run("c")})) << textFormatLabel(c.format).toStdString();
        EXPECT_EQ(e.editor.activeFormats(), TextFormatSet{c.format});
        EXPECT_EQ(e.formatChanges, 1);
        EXPECT_TRUE(e.editor.isModified());

        e.key(c.key, c.modifiers);
        // Once the format is off again, the text may still be split where the selection began and
        // ended. Merging equal neighbours first makes the comparison about formats alone.
        EXPECT_EQ(merged(e.runs()), (Runs{run("abc")})) << textFormatLabel(c.format).toStdString();
        EXPECT_TRUE(e.editor.activeFormats().empty());
    }
}

// With only a caret, a toggle sets the format for what is typed next. The existing text and the
// modified flag stay as they are, but the format change is still reported so that listeners can
// update.
TEST(ItemTextEditorFormats, WithoutASelectionOnlyTheTypingFormatChanges)
{
    for (TextFormat format : allTextFormats) {
        Editor e({run("ab")});
        e.editor.toggle(format);
        EXPECT_EQ(e.runs(), (Runs{run("ab")})) << textFormatLabel(format).toStdString();
        EXPECT_FALSE(e.editor.isModified());
        EXPECT_EQ(e.editor.activeFormats(), TextFormatSet{format});
        EXPECT_EQ(e.formatChanges, 1);

        e.type("c");
        const Runs runs = e.runs();
        // This has to be an ASSERT, since the lines below index the second run.
        ASSERT_EQ(runs.size(), 2u) << textFormatLabel(format).toStdString();
        EXPECT_EQ(runs[0], run("ab"));
        EXPECT_EQ(runs[1].text, "c");
        // Each flag is compared with the toggled format, so the loop also proves that the other
        // three stay off.
        EXPECT_EQ(runs[1].bold, format == TextFormat::bold);
        EXPECT_EQ(runs[1].italic, format == TextFormat::italic);
        EXPECT_EQ(runs[1].underline, format == TextFormat::underline);
        EXPECT_EQ(runs[1].strikethrough, format == TextFormat::strike);
    }
}

TEST(ItemTextEditorFormats, CtrlShiftBIsNoShortcut)
{
    Editor e({run("ab")});
    // The selection is needed for the test to mean anything: a wrongly accepted shortcut would
    // turn "ab" bold and raise the count.
    e.editor.setSelectedRange(0, 2);
    e.key(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(e.formatChanges, 0);
    EXPECT_EQ(e.runs(), (Runs{run("ab")}));
}

TEST(ItemTextEditorFormats, ActiveFormatsAreReadAtTheSelectionsFirstCharacter)
{
    TextRun underlined = run("cd");
    underlined.underline = true;
    Editor e({run("ab", bold), underlined});
    // This selects "bc", which spans both runs. Only bold is reported, as the underline starts at
    // the second selected character.
    e.editor.setSelectedRange(1, 2);
    EXPECT_EQ(e.editor.activeFormats(), TextFormatSet{TextFormat::bold});
    e.editor.setSelectedRange(2, 2);
    EXPECT_EQ(e.editor.activeFormats(), TextFormatSet{TextFormat::underline});
    // The caret at the end types like the last character.
    e.editor.setSelectedRange(4, 0);
    EXPECT_EQ(e.editor.activeFormats(), TextFormatSet{TextFormat::underline});
}

TEST(ItemTextEditorFormats, BoldOfTheItemStyleIsNotRepeatedPerRun)
{
    // Bold comes from the item's style here, not from the run. The editor reports it as active,
    // but runs read back against that style must not carry the flag, or bold would be stored
    // twice.
    ResolvedStyle style;
    style.bold = true;
    Editor e({run("ab")}, style);
    EXPECT_TRUE(e.editor.activeFormats().contains(TextFormat::bold));
    // Typed text takes on the style's bold as well, and it has to join the existing run instead of
    // coming back as a separate bold one.
    e.type("c");
    EXPECT_EQ(e.runs(style), (Runs{run("abc")}));
}
