/*
 * Drives the item text editor through key presses, focus changes and direct calls, then checks its
 * text, runs, formats, callbacks and geometry. Small helpers build styled runs, and a wrapper
 * struct loads them into an editor and counts the callbacks it fires, so that many tests come down
 * to loading, acting and comparing the runs read back. Text is read back against an item style,
 * which has to be the style it was loaded with for the comparison to mean anything. Tests that
 * depend on real focus or on window shortcuts show a window and wait until the editor has the
 * focus. The later tests turn item layouts into editor boxes by hand-checked numbers, then place
 * an editor over such boxes and look at its geometry, mask and painted pixels.
 */
#include "ui/Canvas/Text/CanvasFont.h"
#include "ui/Canvas/TextEditing/EditorText.h"
#include "ui/Canvas/TextEditing/ItemTextEditor.h"
#include "ui/Canvas/TextEditing/TextEditorPlacement.h"

#include "core/Model/RichText/RichText.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace zuvo {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// TextRun. It also serves the elements of a vector of runs, so a failed comparison shows text and
// styles instead of raw bytes.
static void PrintTo(const TextRun& run, std::ostream* os)
{
    *os << '"' << run.text.toStdString() << '"' << (run.bold ? " bold" : "") << (run.italic ? " italic" : "")
        << (run.underline ? " underline" : "") << (run.strikethrough ? " strike" : "");
    // A colour is printed only when the run has one of its own, which keeps a run without a colour
    // apart from one set to black.
    if (run.color)
        *os << " color(" << run.color->red << ',' << run.color->green << ',' << run.color->blue << ','
            << run.color->alpha << ')';
    if (run.background)
        *os << " background(" << run.background->red << ',' << run.background->green << ','
            << run.background->blue << ',' << run.background->alpha << ')';
    if (run.link)
        *os << " link=" << run.link->toStdString();
}

} // namespace zuvo

using namespace zuvo;
using Runs = std::vector<TextRun>;
using Action = ItemTextEditor::KeyAction;

namespace {

// The configure argument is a plain function pointer, so named functions and lambdas without
// captures fit, while a capturing lambda does not compile.
TextRun run(const QString& text, void (*configure)(TextRun&) = nullptr)
{
    TextRun r;
    r.text = text;
    if (configure)
        configure(r);
    return r;
}

void bold(TextRun& r) { r.bold = true; }

// Neighbours of equal style joined, as reading the stored HTML joins them.
Runs merged(const Runs& runs)
{
    Runs out;
    for (const TextRun& r : runs) {
        // Each run is compared with the last one already joined, so a whole chain of equal
        // neighbours collapses: "a", "b", "c" in one style become a single "abc". An empty list
        // stays empty, as back() is not reached then.
        if (!out.empty() && out.back().hasSameStyle(r))
            out.back().text += r.text;
        else
            out.push_back(r);
    }
    return out;
}
void italic(TextRun& r) { r.italic = true; }

// An editor loaded with runs, counting its callbacks.
struct Editor {
    // The callbacks below capture this struct's address, so it has to stay where it was built. The
    // counters are plain members that a test reads after its key presses.
    ItemTextEditor editor;
    int cancels = 0;
    int commits = 0;
    int formatChanges = 0;

    explicit Editor(const Runs& runs = {}, const ResolvedStyle& style = {}, double fontSize = 14)
    {
        // The callbacks are set before the text is loaded, so a format change reported by the load
        // itself would be counted too and would upset the tests that expect exactly one.
        editor.setOnCancel([this] { ++cancels; });
        editor.setOnCommit([this] { ++commits; });
        editor.setOnFormatChange([this] { ++formatChanges; });
        editor.loadText(runs, style, fontSize);
        editor.resize(300, 200);
    }

    // The style has to be the one the editor was loaded with: what the item's style already
    // provides, such as its bold, is left out of the runs.
    Runs runs(const ResolvedStyle& style = {}) const { return editor.textRuns(style); }
    // Key clicks go straight to the widget, so these helpers work although this editor is not
    // shown and has no focus.
    void type(const QString& text) { QTest::keyClicks(&editor, text); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(&editor, key, modifiers); }
};

} // namespace

// ---- Keys

TEST(ItemTextEditorKeys, ShortcutTable)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    // The table is checked against the static key mapping, without an editor or any events.
    // Action::none means that the key is left to ordinary text editing.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        Action action;
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, Action::cancel},
        {Qt::Key_Escape, ctrl | shift, Action::cancel},
        {Qt::Key_Return, ctrl, Action::commit},
        {Qt::Key_Return, Qt::NoModifier, Action::none},       // a line break
        {Qt::Key_Return, ctrl | shift, Action::none},         // with Shift only X is a shortcut
        {Qt::Key_B, ctrl, Action::bold},
        {Qt::Key_I, ctrl, Action::italic},
        {Qt::Key_U, ctrl, Action::underline},
        {Qt::Key_X, ctrl | shift, Action::strike},
        {Qt::Key_X, ctrl, Action::none},                      // cut
        {Qt::Key_B, ctrl | shift, Action::none},
        {Qt::Key_U, ctrl | shift, Action::none},
        {Qt::Key_B, Qt::NoModifier, Action::none},            // typing
        {Qt::Key_X, shift, Action::none},
        {Qt::Key_B, ctrl | Qt::AltModifier, Action::bold},    // Alt and Meta are not looked at
        {Qt::Key_I, ctrl | Qt::MetaModifier, Action::italic},
        {Qt::Key_Z, ctrl, Action::none},                      // the text's own undo
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemTextEditor::keyAction(c.key, c.modifiers), c.action) << c.key << " " << c.modifiers;
}

// Escape does no more here than call the cancel callback: the text stays and the commit callback
// is not called, so ending the edit is up to whoever set the callback.
TEST(ItemTextEditorKeys, EscapeCancelsAndInsertsNothing)
{
    Editor e({run("ab")});
    e.key(Qt::Key_Escape);
    EXPECT_EQ(e.cancels, 1);
    EXPECT_EQ(e.commits, 0);
    EXPECT_EQ(e.editor.plainText(), "ab");
    EXPECT_FALSE(e.editor.isModified());
}

// A plain Return starts a new line, which reads back as one "\n". With Ctrl the same key must not
// add a second break, so the text is compared again after the commit.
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

// No callbacks are set here. The keys must cope with that and still be swallowed, or Ctrl+Return
// would fall through to the text and leave a line break behind "ab".
TEST(ItemTextEditorKeys, CtrlReturnWithoutACommitActionIsStillConsumed)
{
    ItemTextEditor editor;
    editor.loadText({run("ab")}, {}, 14);
    QTest::keyClick(&editor, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_EQ(editor.plainText(), "ab");
}

// Qt offers a key to the focused widget as a shortcut override before it looks for a matching
// shortcut. The editor has to claim its own keys at that point, or the window's actions for Ctrl+B
// and Escape would run instead of its own handling.
TEST(ItemTextEditorKeys, TheEditorsKeysComeBeforeTheWindowsShortcuts)
{
    QWidget window;
    auto* editor = new ItemTextEditor(&window);
    editor->loadText({run("ab")}, {}, 14);
    int windowShortcuts = 0;
    for (const QKeySequence& sequence : {QKeySequence(Qt::CTRL | Qt::Key_B), QKeySequence(Qt::Key_Escape),
                                          QKeySequence(Qt::CTRL | Qt::Key_Return)}) {
        // The window owns the action as its parent, and addAction is what makes the shortcut live
        // while the window is active.
        auto* action = new QAction(&window);
        action->setShortcut(sequence);
        QObject::connect(action, &QAction::triggered, [&] { ++windowShortcuts; });
        window.addAction(action);
    }
    int cancels = 0;
    editor->setOnCancel([&] { ++cancels; });
    window.show();
    // Window shortcuts work only in the active window, and the override goes to the widget with
    // the focus. Without both, a count of zero window shortcuts would prove nothing.
    QApplication::setActiveWindow(&window);
    editor->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }));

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
    // The first character decides for the whole selection. "a" is bold, so the first press takes
    // bold off all four characters; now "a" is plain, so the second press puts bold on all four.
    // Each press reports one format change.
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
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        TextFormat format;
        // A pointer to the run's flag lets one loop body build the expected run for each of the
        // four formats.
        bool TextRun::*flag;
    } cases[] = {
        {Qt::Key_B, Qt::ControlModifier, TextFormat::bold, &TextRun::bold},
        {Qt::Key_I, Qt::ControlModifier, TextFormat::italic, &TextRun::italic},
        {Qt::Key_U, Qt::ControlModifier, TextFormat::underline, &TextRun::underline},
        {Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier, TextFormat::strike, &TextRun::strikethrough},
    };
    for (const auto& c : cases) {
        Editor e({run("abc")});
        // A range is a start and a length, so (1, 1) selects just the "b" of "abc".
        e.editor.setSelectedRange(1, 1);
        e.key(c.key, c.modifiers);
        TextRun on = run("b");
        on.*c.flag = true;
        EXPECT_EQ(e.runs(), (Runs{run("a"), on, run("c")})) << textFormatLabel(c.format).toStdString();
        // The whole set is compared, so a shortcut that switched on a second format as well would
        // fail here.
        EXPECT_EQ(e.editor.activeFormats(), TextFormatSet{c.format});
        EXPECT_EQ(e.formatChanges, 1);
        EXPECT_TRUE(e.editor.isModified());

        e.key(c.key, c.modifiers);
        // Taking the format off again may leave "a", "b" and "c" as separate runs of equal style,
        // so they are joined before the comparison.
        EXPECT_EQ(merged(e.runs()), (Runs{run("abc")})) << textFormatLabel(c.format).toStdString();
        EXPECT_TRUE(e.editor.activeFormats().empty());
    }
}

// With a bare caret there is no text to restyle. The toggle changes the format of what is typed
// next, and it must neither mark the text as modified nor touch the existing run, yet it still
// reports a format change.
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
        // The typed "c" has to be a run of its own. Comparing each flag with the toggled format
        // then shows that this format is on and the other three are off.
        ASSERT_EQ(runs.size(), 2u) << textFormatLabel(format).toStdString();
        EXPECT_EQ(runs[0], run("ab"));
        EXPECT_EQ(runs[1].text, "c");
        EXPECT_EQ(runs[1].bold, format == TextFormat::bold);
        EXPECT_EQ(runs[1].italic, format == TextFormat::italic);
        EXPECT_EQ(runs[1].underline, format == TextFormat::underline);
        EXPECT_EQ(runs[1].strikethrough, format == TextFormat::strike);
    }
}

// A key that is no shortcut must leave the selection's style alone and must not report a format
// change either.
TEST(ItemTextEditorFormats, CtrlShiftBIsNoShortcut)
{
    Editor e({run("ab")});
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
    // The selection covers the bold "b" and the underlined "c", and its first character "b"
    // counts.
    e.editor.setSelectedRange(1, 2);
    EXPECT_EQ(e.editor.activeFormats(), TextFormatSet{TextFormat::bold});
    // This selection starts right behind the bold "b". A QTextCursor reports the format of the
    // character before its position, so reading it at 2 would give bold; the character after the
    // selection's start is the one wanted.
    e.editor.setSelectedRange(2, 2);
    EXPECT_EQ(e.editor.activeFormats(), TextFormatSet{TextFormat::underline});
    // The caret at the end types like the last character.
    e.editor.setSelectedRange(4, 0);
    EXPECT_EQ(e.editor.activeFormats(), TextFormatSet{TextFormat::underline});
}

// The item's own bold counts as active while editing, but it is not written into the runs. The
// typed "c" therefore joins "ab" in one run without a bold flag, as long as the runs are read
// against the same bold style.
TEST(ItemTextEditorFormats, BoldOfTheItemStyleIsNotRepeatedPerRun)
{
    ResolvedStyle style;
    style.bold = true;
    Editor e({run("ab")}, style);
    EXPECT_TRUE(e.editor.activeFormats().contains(TextFormat::bold));
    e.type("c");
    EXPECT_EQ(e.runs(style), (Runs{run("abc")}));
}

// ---- Opening and committing

TEST(ItemTextEditorText, RunsComeBackUnchangedThroughTheEditor)
{
    const auto linked = [](TextRun& r) {
        r.link = QStringLiteral("https://example.com/a?b=1&c=2");
        r.underline = true;
    };
    const auto translucent = [](TextRun& r) { r.color = RGBA{0.2, 0.4, 0.6, 0.5}; };
    // QColor keeps 16 bits per channel. 0.123456 × 65535 is about 8090.69, which falls between two
    // steps, so a trip through QColor alone would give back a slightly different number.
    const auto offGrid = [](TextRun& r) { r.color = RGBA{0.123456, 0.5, 0.987654, 1}; };
    const auto highlighted = [](TextRun& r) { r.background = RGBA{1, 1, 0, 0.25}; };
    const auto everything = [](TextRun& r) {
        r.bold = r.italic = r.underline = r.strikethrough = true;
        r.color = RGBA{1, 0, 0, 0.75};
        r.background = RGBA{0, 0, 1, 0.3};
        r.link = QStringLiteral("mailto:someone@example.com");
    };
    ResolvedStyle noItalicFace;
    noItalicFace.fontFamily = QStringLiteral("notosanshebrew"); // upright faces only: drawn slanted
    ResolvedStyle openSans;
    openSans.fontFamily = QStringLiteral("opensans");

    // Each case carries the item style that serves both for loading and for reading back. The
    // breaks lie inside the runs, at their start, in their middle and at their end, so splitting
    // text into paragraphs must not move a break into a neighbouring run.
    const struct {
        const char* name;
        Runs runs;
        ResolvedStyle style;
    } cases[] = {
        {"plain", {run("Hello")}, {}},
        {"bold and italic", {run("a"), run("b", bold), run("c", italic)}, {}},
        {"link", {run("see "), run("here", linked), run(".")}, {}},
        {"colour with alpha", {run("a", translucent), run("b")}, {}},
        {"colour off the 16-bit grid", {run("a", offGrid)}, {}},
        {"highlight with alpha", {run("a", highlighted)}, {}},
        {"everything", {run("x", everything), run("y")}, {}},
        {"italic without an italic face", {run("a", italic), run("b", bold)}, noItalicFace},
        {"another family", {run("a", italic), run("b", bold)}, openSans},
        {"paragraphs and their breaks",
         {run("a", bold), run("\nb\n\n"), run("c\nd", italic), run("\n", bold)}, {}},
        {"list markers", {run("\u2022 one\n\u2022 two"), run("\n1. x", bold)}, {}},
        {"tabs and no-break spaces", {run("a\tb\u00a0c")}, {}},
    };
    for (const auto& c : cases) {
        ItemTextEditor editor;
        // Building the document is itself a series of edits, so the load has to leave the text
        // unmodified and the undo history empty. Otherwise an undo could take the user back past
        // the opened text.
        editor.loadText(c.runs, c.style, 17);
        EXPECT_EQ(editor.textRuns(c.style), c.runs) << c.name;
        EXPECT_FALSE(editor.isModified()) << c.name;
        EXPECT_FALSE(editor.document()->isUndoAvailable()) << c.name;
    }
}

TEST(ItemTextEditorText, SlantedTextOfAFamilyWithoutItalicsIsItalic)
{
    ResolvedStyle style;
    style.fontFamily = QStringLiteral("notosanshebrew");
    Editor e({run("a", italic)}, style);
    // The format of the first fragment in the first paragraph, which here is the single "a".
    const QTextCharFormat format = e.editor.document()->begin().begin().fragment().charFormat();
    // This guards the test's premise. If the family had an italic face, the checks below would
    // pass without the slanted case being tried at all.
    ASSERT_EQ(CanvasFont::faceTraits(format.font()) & CanvasFont::italicTrait, 0u); // no italic face
    EXPECT_TRUE(e.editor.activeFormats().contains(TextFormat::italic));
    e.editor.setSelectedRange(0, 1);
    // Italic has to be switched off and on again without an italic face to tell the two states
    // apart, so it must be recorded in some other way than by the face.
    e.key(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(merged(e.runs(style)), (Runs{run("a")}));
    e.key(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(merged(e.runs(style)), (Runs{run("a", italic)}));
}

TEST(ItemTextEditorText, AnUnmodifiedEditorHasNothingToCommit)
{
    // Runs that the editor cannot give back character for character: a bold
    // run in a bold item, CR LF line ends and a colour equal to the item's.
    ResolvedStyle style;
    style.bold = true;
    TextRun black = run("c");
    black.color = RGBA{0, 0, 0, 1};
    Editor e({run("a\r\nb", bold), black}, style);
    EXPECT_FALSE(e.editor.isModified());
    // No value means there is nothing to store. Without this, merely opening and closing the
    // editor would rewrite the item's text in a slightly different form.
    EXPECT_EQ(e.editor.changedHTML(style), std::nullopt);

    // The caret stands at the end after loading, so the "x" lands behind "c". The CR LF was taken
    // in as one break, hence "a\nbcx".
    e.type("x");
    EXPECT_TRUE(e.editor.isModified());
    ASSERT_TRUE(e.editor.changedHTML(style).has_value());
    EXPECT_EQ(RichText::plainText(*e.editor.changedHTML(style)), "a\nbcx");

    e.key(Qt::Key_Z, Qt::ControlModifier); // the text's own undo back to the opened text
    EXPECT_EQ(e.editor.plainText(), "a\nbc");
    // Modified means different from the opened state, not touched at some time: once undo is back
    // at the opened text, there is again nothing to commit.
    EXPECT_FALSE(e.editor.isModified());
    EXPECT_EQ(e.editor.changedHTML(style), std::nullopt);
}

TEST(ItemTextEditorText, CommittedHTMLReadsBackAsTheEditedRuns)
{
    Editor e({run("Hello "), run("world", bold)});
    // Five characters take in "Hello" but not the space behind it, so the space must come back as
    // a plain run between the italic and the bold one.
    e.editor.setSelectedRange(0, 5);
    e.key(Qt::Key_I, Qt::ControlModifier);
    // "Hello " has 6 characters and "world" 5, so 11 is the very end. The "!" typed there takes on
    // the bold of the character before it.
    e.editor.setSelectedRange(11, 0);
    e.type("!");
    const std::optional<QString> html = e.editor.changedHTML({});
    ASSERT_TRUE(html.has_value());
    EXPECT_EQ(RichText::runs(*html), (Runs{run("Hello", italic), run(" "), run("world!", bold)}));
}

TEST(ItemTextEditorText, AnEmptyItemTypesInItsBaseStyle)
{
    ResolvedStyle style;
    style.textColor = RGBA{0, 0.5, 0, 1};
    style.fontFamily = QStringLiteral("opensans");
    Editor e({}, style, 20);
    EXPECT_TRUE(e.editor.plainText().isEmpty());
    // The expected format comes from the function that makes the typing format for a style and
    // size, so the test does not depend on how a font family is spelled out.
    const QTextCharFormat expected = editorTypingFormat(style, 20);

    // Typing and deleting one character leaves a paragraph without any fragment to take a format
    // from. The base style has to survive that, and the caret move after it, for the "b" to come
    // out right.
    e.type("a");
    // Also after the caret has moved in the still empty text.
    e.key(Qt::Key_Backspace);
    e.key(Qt::Key_Home);
    e.type("b");
    const QTextCharFormat typed = e.editor.document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(typed.foreground().color(), expected.foreground().color());
    EXPECT_EQ(typed.fontFamilies(), expected.fontFamilies());
    EXPECT_DOUBLE_EQ(typed.fontPointSize(), 20);
    EXPECT_EQ(e.runs(style), (Runs{run("b")}));
}

TEST(ItemTextEditorText, TheCaretStartsAtTheEnd)
{
    Editor e({run("ab"), run("\ncd", bold)});
    // A line break takes one position: 2 for "ab", 1 for the break and 2 for "cd" make 5.
    EXPECT_EQ(e.editor.selectedRange(), (ItemTextEditor::Range{5, 0}));
}

TEST(ItemTextEditorText, ReportsTextAndSelectionChanges)
{
    Editor e({run("abc")});
    int texts = 0;
    int selections = 0;
    // The signals are connected after the constructor has loaded the text, so the counts start
    // with the first key.
    QObject::connect(&e.editor, &ItemTextEditor::textChanged, [&] { ++texts; });
    QObject::connect(&e.editor, &ItemTextEditor::selectionChanged, [&] { ++selections; });

    // Moving the caret from 3 to 2 changes the selection but not the text. Typing then changes
    // both, once each.
    e.key(Qt::Key_Left);
    EXPECT_EQ(texts, 0);
    EXPECT_EQ(selections, 1);
    e.type("x");
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(selections, 2);
    e.editor.setSelectedRange(0, 2);
    EXPECT_EQ(selections, 3);
    e.editor.toggle(TextFormat::bold); // a format change of the selection is a text change
    EXPECT_EQ(texts, 2);
    e.editor.loadText({run("new")}, {}, 14); // loading is no edit
    EXPECT_EQ(texts, 2);
}

// ---- Focus

TEST(ItemTextEditorFocus, LosingTheFocusCommits)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit(&window);
    auto* editor = new ItemTextEditor(&window);
    layout->addWidget(other);
    layout->addWidget(editor);
    int commits = 0;
    editor->setOnCommit([&] { ++commits; });
    editor->loadText({run("ab")}, {}, 14);
    window.show();
    QApplication::setActiveWindow(&window);
    editor->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }));

    // Focus moves to a sibling in the same window, as a click there would do it. The edit ends
    // with exactly one commit, with no key pressed.
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(commits, 1);
}

// The reason carried by the focus event decides. A context menu or a switch to another window must
// not end the edit, since the user comes back to it, while moving on with Tab does.
TEST(ItemTextEditorFocus, APopupOrAnotherWindowDoesNotEndTheEdit)
{
    Editor e({run("ab")});
    for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        // The events are sent directly, so neither a shown window nor a real focus change is
        // needed to try each reason.
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(&e.editor, &out);
    }
    EXPECT_EQ(e.commits, 0);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&e.editor, &out);
    EXPECT_EQ(e.commits, 1);
}

TEST(ItemTextEditorFocus, ScrollingOverTheEditorIsLeftToTheCanvas)
{
    QWidget canvas;
    canvas.resize(400, 300);
    auto* editor = new ItemTextEditor(&canvas);
    editor->loadText({run("ab")}, {}, 14);
    TextEditorPlacement p;
    p.center = {200, 150};
    p.size = {200, 200};
    editor->place(p, VerticalAlignment::top);
    canvas.show();
    // The editor and its viewport are separate widgets, and the wheel may reach either, so both
    // have to pass it on.
    for (QWidget* target : {static_cast<QWidget*>(editor), editor->viewport()}) {
        QWheelEvent wheel(QPointF(50, 50), QPointF(250, 100), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event starts out accepted, so the check below holds only if a handler ignored it. Qt
        // hands an ignored wheel event on to the parent widget, which is how the canvas gets to
        // scroll.
        wheel.accept();
        QCoreApplication::sendEvent(target, &wheel);
        EXPECT_FALSE(wheel.isAccepted());
    }
}

TEST(ItemTextEditorFocus, ACallbackMayReplaceItself)
{
    // The canvas clears and replaces callbacks while one of them runs.
    Editor e({run("ab")});
    int calls = 0;
    e.editor.setOnCancel([&] {
        ++calls;
        // This replaces the very callback that is running. The editor must not depend on the
        // stored one during the call, as its captures may be destroyed here. The second Escape
        // then finds no callback, and the count stays at 1.
        e.editor.setOnCancel({});
    });
    e.key(Qt::Key_Escape);
    e.key(Qt::Key_Escape);
    EXPECT_EQ(calls, 1);
}

// ---- Placement

TEST(TextEditorPlacement, ItemsAreCoveredByATurnedBox)
{
    ItemLayout layout;
    layout.center = {100, 50};
    layout.size = {200, 100};
    layout.scale = 1.5;
    layout.rotation = 30;
    const Viewport viewport{{10, 20}, 2};

    // The centre goes through the viewport: (100 − 10) × 2 = 180 and (50 − 20) × 2 = 60. The size
    // is multiplied by the zoom alone, 200 × 2 = 400 and 100 × 2 = 200, while the item's scale of
    // 1.5 shows up in the inset: 10 × 1.5 × 2 = 30.
    const TextEditorPlacement sticker = textEditorPlacement(ItemKind::sticker, layout, viewport, 20);
    EXPECT_EQ(sticker.center, (Point{180, 60}));
    EXPECT_EQ(sticker.size, (Size{400, 200}));
    EXPECT_DOUBLE_EQ(sticker.rotation, 30);
    EXPECT_DOUBLE_EQ(sticker.inset, 30); // 10 × scale × zoom
    EXPECT_TRUE(sticker.alignsVertically);

    // These kinds share the sticker's centre and rotation, but their text starts right at the edge
    // of the box.
    for (const ItemKind kind : {ItemKind::text, ItemKind::shape, ItemKind::gridText}) {
        const TextEditorPlacement p = textEditorPlacement(kind, layout, viewport, 20);
        EXPECT_EQ(p.center, (Point{180, 60})) << itemKindUTF8Name(kind);
        EXPECT_DOUBLE_EQ(p.inset, 0) << itemKindUTF8Name(kind);
        EXPECT_DOUBLE_EQ(p.rotation, 30) << itemKindUTF8Name(kind);
    }
}

TEST(TextEditorPlacement, AFramesTitleIsOneUnturnedLineOnItsTopEdge)
{
    ItemLayout layout;
    layout.center = {100, 50};
    layout.size = {200, 100};
    layout.rotation = 45;
    // The frame's top lies at 50 − 100 / 2 = 0. A title 1.6 × 10 = 16 high that ends there has its
    // centre at 0 − 16 / 2 = −8. The layout is turned by 45 degrees to show that the title drops
    // the rotation.
    const TextEditorPlacement title = textEditorPlacement(ItemKind::frame, layout, Viewport{{0, 0}, 1}, 10);
    // As wide as the frame, 1.6 × the font size high, its bottom on the frame's top (y 0).
    EXPECT_EQ(title.size, (Size{200, 16}));
    EXPECT_EQ(title.center, (Point{100, -8}));
    EXPECT_DOUBLE_EQ(title.rotation, 0);
    EXPECT_DOUBLE_EQ(title.inset, 0);
    EXPECT_FALSE(title.alignsVertically);
}

TEST(TextEditorPlacement, VerticalOffsetOfTheText)
{
    // The second argument is the height left over once the text is laid out: none of it goes above
    // the text at the top, half in the middle and the whole at the bottom.
    EXPECT_DOUBLE_EQ(verticalTextOffset(VerticalAlignment::top, 40), 0);
    EXPECT_DOUBLE_EQ(verticalTextOffset(VerticalAlignment::middle, 40), 20);
    EXPECT_DOUBLE_EQ(verticalTextOffset(VerticalAlignment::bottom, 40), 40);
    for (VerticalAlignment alignment : {VerticalAlignment::top, VerticalAlignment::middle, VerticalAlignment::bottom})
        EXPECT_DOUBLE_EQ(verticalTextOffset(alignment, -15), 0); // overflowing text starts at the top
}

TEST(ItemTextEditorPlacement, TextIsInsetAndCentredInTheBox)
{
    QWidget canvas;
    canvas.resize(800, 600);
    ItemTextEditor editor(&canvas);
    editor.loadText({run("Hello")}, {}, 20);
    TextEditorPlacement p;
    p.center = {200, 150};
    p.size = {160, 120};
    p.inset = 10;
    editor.place(p, VerticalAlignment::middle);

    // The line height depends on the font, so it is measured and only bounded, and the expected
    // insets are built from it.
    const double u = editor.usedTextHeight();
    EXPECT_GT(u, 20);
    EXPECT_LT(u, 40);
    // The inset is taken off on both sides: 160 − 2 × 10 = 140. Of the height, 120 − 20 is left
    // for the text; were the text 28 high, centring would put it at 10 + (100 − 28) / 2 = 46.
    EXPECT_DOUBLE_EQ(editor.textContainerWidth(), 140);
    EXPECT_DOUBLE_EQ(editor.textContainerInset().width(), 10);
    EXPECT_DOUBLE_EQ(editor.textContainerInset().height(), 10 + (120 - 20 - u) / 2);
    // The overlay covers the box (and the caret just beside it).
    EXPECT_TRUE(editor.geometry().contains(QRect(120, 90, 160, 120)));
    // The overlay may be up to 6 wider than the box, which leaves the caret room at the end of a
    // full line without covering much of the canvas. An unturned box needs no mask.
    EXPECT_LE(editor.geometry().width(), 166);
    EXPECT_TRUE(editor.mask().isEmpty());

    editor.place(p, VerticalAlignment::bottom);
    EXPECT_DOUBLE_EQ(editor.textContainerInset().height(), 10 + (120 - 20 - u));
    editor.place(p, VerticalAlignment::top);
    EXPECT_DOUBLE_EQ(editor.textContainerInset().height(), 10);
}

TEST(ItemTextEditorPlacement, ATurnedBoxTakesThePointerOnlyInsideIt)
{
    QWidget canvas;
    canvas.resize(800, 600);
    ItemTextEditor editor(&canvas);
    editor.loadText({run("Hello")}, {}, 14);
    TextEditorPlacement p;
    p.center = {300, 300};
    p.size = {200, 100};
    p.rotation = 90;
    editor.place(p, VerticalAlignment::top);
    // Turned a quarter, the box stands upright: 100 wide, 200 high.
    EXPECT_NEAR(editor.geometry().height(), 204, 2);
    EXPECT_NEAR(editor.geometry().width(), 100, 2);

    p.rotation = 45;
    editor.place(p, VerticalAlignment::top);
    // At 45 degrees the widget has to be about (200 + 100) × 0.707 = 212 on each side to hold the
    // box, so its corners lie outside the box. The mask leaves them out, and a press there reaches
    // what is below.
    const QRegion mask = editor.mask();
    ASSERT_FALSE(mask.isEmpty());
    // The mask is in the editor's own coordinates, so the canvas point is shifted by the editor's
    // position.
    const QPoint centre = QPoint(300, 300) - editor.geometry().topLeft();
    EXPECT_TRUE(mask.contains(centre));
    EXPECT_FALSE(mask.contains(QPoint(1, 1))); // a corner of the overlay lies outside the turned box
}

TEST(ItemTextEditorPlacement, TextTurnsWithTheBox)
{
    QWidget canvas;
    canvas.resize(800, 600);
    ItemTextEditor editor(&canvas);
    editor.loadText({run("Hello")}, {}, 14);
    TextEditorPlacement p;
    p.center = {300, 300};
    p.size = {200, 100};
    p.rotation = 90;
    editor.place(p, VerticalAlignment::top);
    // A clockwise quarter turn takes the box's top-left corner to its top-right on screen.
    const QPointF textOrigin = editor.textItem()->sceneTransform().map(QPointF(0, 0));
    // The top-left corner lies at (−100, −50) from the centre. A clockwise quarter turn with y
    // pointing down maps (x, y) to (−y, x), which gives (50, −100) and so (350, 200) on the
    // canvas.
    EXPECT_NEAR(textOrigin.x(), 350, 1e-9);
    EXPECT_NEAR(textOrigin.y(), 200, 1e-9);
}

TEST(ItemTextEditorPlacement, APressAnywhereInTheBoxPlacesTheCaret)
{
    QWidget canvas;
    canvas.resize(400, 300);
    auto* editor = new ItemTextEditor(&canvas);
    editor->loadText({run("ab")}, {}, 14);
    TextEditorPlacement p;
    p.center = {200, 150};
    p.size = {200, 200};
    editor->place(p, VerticalAlignment::top);
    canvas.show();
    QApplication::setActiveWindow(&canvas);
    editor->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }));
    // Loading leaves the caret at the end, which is where the click should put it. Moving it to
    // the start first makes sure that the click did the work.
    editor->setSelectedRange(0, 0);

    // Far below the one line of text, but inside the box.
    const QPoint below = QPoint(200, 230) - editor->geometry().topLeft();
    // The click goes to the viewport, since a scroll area receives its mouse events there. The box
    // reaches from y 50 to 250, so 230 is inside it but well below the text.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(editor->selectedRange(), (ItemTextEditor::Range{2, 0}));
    QTest::keyClicks(editor, "c");
    EXPECT_EQ(editor->plainText(), "abc");
}

TEST(ItemTextEditorPlacement, PlacementsThatAreNotFiniteAreIgnored)
{
    ItemTextEditor editor;
    editor.loadText({run("a")}, {}, 14);
    TextEditorPlacement p;
    p.center = {50, 50};
    p.size = {100, 40};
    editor.place(p, VerticalAlignment::top);
    const QRect before = editor.geometry();
    // One bad value is enough to reject the whole placement, whether it is a NaN in the centre or
    // an infinite width. The last good placement stays in force, both as geometry and as the
    // stored value.
    TextEditorPlacement bad = p;
    bad.center.x = std::nan("");
    editor.place(bad, VerticalAlignment::top);
    bad = p;
    bad.size.width = INFINITY;
    editor.place(bad, VerticalAlignment::top);
    EXPECT_EQ(editor.geometry(), before);
    EXPECT_EQ(editor.placement(), p);
}

TEST(ItemTextEditorPlacement, FontSizeChangesScaleTheTextWithoutEditingIt)
{
    ItemTextEditor editor;
    // The text has to be long enough to wrap at 120, so that a new font size also changes where
    // the lines break.
    editor.loadText({run("Some words that wrap in the box")}, {}, 20);
    TextEditorPlacement p;
    p.center = {100, 100};
    p.size = {120, 200};
    editor.place(p, VerticalAlignment::middle);
    const double tall = editor.usedTextHeight();

    // The new size follows the item and is no edit by the user: were it to count as one, it would
    // leave an undo step and something to commit.
    editor.applyFontSize(10);
    EXPECT_DOUBLE_EQ(editor.fontSize(), 10);
    EXPECT_LT(editor.usedTextHeight(), tall);
    EXPECT_DOUBLE_EQ(editor.textContainerWidth(), 120); // still wraps at the box's width
    EXPECT_FALSE(editor.isModified());
    EXPECT_FALSE(editor.document()->isUndoAvailable());

    // Zero, negative and non-finite sizes are ignored, and the last valid size stays.
    for (double bad : {0.0, -3.0, std::nan(""), double(INFINITY)})
        editor.applyFontSize(bad);
    EXPECT_DOUBLE_EQ(editor.fontSize(), 10);
}

TEST(ItemTextEditorPlacement, TextIsLaidOutAtZoomOneAndShownZoomed)
{
    // At a small zoom the text is a fraction of a point high on screen, at a
    // large one thousands: fonts are made at neither size.
    const struct {
        double zoom;
        double fontSize;
    } cases[] = {{0.02, 0.28}, {10, 5000}};
    ItemTextEditor reference;
    reference.loadText({run("a")}, {}, 14);
    // Height divided by font size does not depend on the size, so one editor at an ordinary size
    // gives the ratio that the extreme ones are compared with.
    const double lineHeight = reference.usedTextHeight() / 14;
    EXPECT_NEAR(lineHeight, 1.36, 0.1);
    for (const auto& c : cases) {
        ItemTextEditor editor;
        // The font size passed to the load is the size on screen: 0.28 at zoom 0.02 is 14 at zoom
        // one, and 5000 at zoom 10 is 500. The measured height is on screen scale too, so dividing
        // it by the same size gives the plain ratio again.
        editor.setCanvasViewport(Viewport{{0, 0}, c.zoom});
        editor.loadText({run("a")}, {}, c.fontSize);
        EXPECT_DOUBLE_EQ(editor.fontSize(), c.fontSize);
        EXPECT_NEAR(editor.usedTextHeight() / c.fontSize, lineHeight, 0.1) << c.zoom;
    }
}

TEST(ItemTextEditorPlacement, TheOverlayIsTransparent)
{
    QWidget canvas;
    canvas.resize(300, 200);
    // An unusual background colour makes sure that a match below comes from the canvas and not
    // from some default widget colour.
    QPalette palette = canvas.palette();
    palette.setColor(QPalette::Window, QColor(10, 200, 30));
    canvas.setPalette(palette);
    canvas.setAutoFillBackground(true);
    auto* editor = new ItemTextEditor(&canvas);
    editor->loadText({run("x")}, {}, 14);
    TextEditorPlacement p;
    p.center = {150, 100};
    p.size = {200, 100};
    editor->place(p, VerticalAlignment::top);
    canvas.show();

    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    // Black shows up any spot that nothing paints, so the expected green has to come from the
    // canvas showing through the editor.
    image.fill(Qt::black);
    canvas.render(&image);
    // Below the one line of text, inside the editor.
    EXPECT_EQ(image.pixelColor(150, 140), QColor(10, 200, 30));
}

TEST(ItemTextEditorPlacement, TheFocusedTextHasNoFocusFrame)
{
    // Painted as Qt paints a focused, selected text item: only the glyphs
    // show, no dashed rectangle round the text's box.
    QWidget canvas;
    canvas.resize(300, 200);
    auto* editor = new ItemTextEditor(&canvas);
    editor->loadText({run("x")}, {}, 14);
    QGraphicsTextItem* text = editor->textItem();
    // A box far wider than the single glyph keeps its edges free of ink, so that a frame drawn
    // there can be told from text.
    text->setTextWidth(200);
    const QRectF box = text->boundingRect();
    ASSERT_GT(box.width(), 100);

    // The image is 4 larger each way and the painter is moved by 2, which leaves a margin of 2
    // pixels round the box, so a frame on the box's edge is not cut off.
    QImage image(int(box.width()) + 4, int(box.height()) + 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(2, 2);
    QStyleOptionGraphicsItem option;
    // Selected and focused are the states for which a stock QGraphicsTextItem draws its dashed
    // rectangle, so they have to be set for the test to mean anything.
    option.state = QStyle::State_HasFocus | QStyle::State_Selected | QStyle::State_Enabled;
    option.exposedRect = box;
    text->paint(&painter, &option, nullptr);
    painter.end();
    // The one glyph stands in the middle: any ink near the box's edges is a frame.
    const int w = image.width();
    const int h = image.height();
    // The margin of 2 puts the box's left edge at column 2 and its right edge at w − 3. For a box
    // 200 wide, w is 204 and the columns are 2 and 201.
    for (int y = 0; y < h; ++y) {
        EXPECT_EQ(image.pixelColor(2, y), QColor(Qt::white)) << y;
        EXPECT_EQ(image.pixelColor(w - 3, y), QColor(Qt::white)) << y;
    }
    // The top edge is searched in the left quarter and the bottom edge in the right quarter, which
    // stays clear of the glyph in the middle.
    for (int x = 0; x < w / 4; ++x) {
        EXPECT_EQ(image.pixelColor(x, 2), QColor(Qt::white)) << x;
        EXPECT_EQ(image.pixelColor(w - 1 - x, h - 3), QColor(Qt::white)) << x;
    }
}
