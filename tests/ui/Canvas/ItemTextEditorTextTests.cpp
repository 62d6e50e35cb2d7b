// The item text editor's text: runs loaded and committed, and the focus
// changes that end an edit or leave it open.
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

// ---- Opening and committing

TEST(ItemTextEditorText, RunsComeBackUnchangedThroughTheEditor)
{
    const auto linked = [](TextRun& r) {
        r.link = QStringLiteral("https://example.com/a?b=1&c=2");
        r.underline = true;
    };
    const auto translucent = [](TextRun& r) { r.color = RGBA{0.2, 0.4, 0.6, 0.5}; };
    // QColor stores 16 bits per channel, and 0.123456 × 65535 = 8090.69 falls between two steps.
    // Read back from a QColor alone it would be 8091 / 65535, about 0.12346, and the runs would no
    // longer be equal.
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

    // The breaks are characters of the runs, so the paragraph case has five of them and ends in an
    // empty sixth paragraph whose break is bold. The editor has to keep the format of a break even
    // where no letter carries it.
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
        {"paragraphs and their breaks", {run("a", bold), run("\nb\n\n"), run("c\nd", italic), run("\n", bold)}, {}},
        {"list markers", {run("\u2022 one\n\u2022 two"), run("\n1. x", bold)}, {}},
        {"tabs and no-break spaces", {run("a\tb\u00a0c")}, {}},
    };
    for (const auto& c : cases) {
        ItemTextEditor editor;
        // Loading and reading use the same style, as runs hold just what differs from it. The load
        // must not enter the undo history either, or the first Ctrl+Z would take away the opened
        // text.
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
    const QTextCharFormat format = e.editor.document()->begin().begin().fragment().charFormat();
    // Guards the premise: if this family had an italic face, the font itself would report the
    // slant, and the checks below would pass without testing the case in question.
    ASSERT_EQ(CanvasFont::faceTraits(format.font()) & CanvasFont::italicTrait, 0u); // no italic face
    EXPECT_TRUE(e.editor.activeFormats().contains(TextFormat::italic));
    e.editor.setSelectedRange(0, 1);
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
    // The loaded text already differs from its source, as CR LF has become one line feed. The
    // answer therefore has to rest on whether an edit took place, not on comparing the runs with
    // those passed in.
    EXPECT_EQ(e.editor.changedHTML(style), std::nullopt);

    e.type("x");
    EXPECT_TRUE(e.editor.isModified());
    ASSERT_TRUE(e.editor.changedHTML(style).has_value());
    EXPECT_EQ(RichText::plainText(*e.editor.changedHTML(style)), "a\nbcx");

    // Undo has to bring back the unmodified state along with the text. Otherwise leaving the
    // editor after an undone edit would replace the item's text with the normalised form.
    e.key(Qt::Key_Z, Qt::ControlModifier); // the text's own undo back to the opened text
    EXPECT_EQ(e.editor.plainText(), "a\nbc");
    EXPECT_FALSE(e.editor.isModified());
    EXPECT_EQ(e.editor.changedHTML(style), std::nullopt);
}

TEST(ItemTextEditorText, CommittedHTMLReadsBackAsTheEditedRuns)
{
    Editor e({run("Hello "), run("world", bold)});
    e.editor.setSelectedRange(0, 5);
    e.key(Qt::Key_I, Qt::ControlModifier);
    // "Hello world" has 11 characters, so this is a bare caret behind the bold "d". The "!" takes
    // the format to its left, which is why it joins the bold run in the expected result.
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
    // The same size, 20, goes into the load and into this expected format, so the typed letter can
    // be compared with it property by property.
    const QTextCharFormat expected = editorTypingFormat(style, 20);

    e.type("a");
    // Also after the caret has moved in the still empty text.
    e.key(Qt::Key_Backspace);
    // Backspace leaves no character to take a format from, and Home then moves the caret within
    // the empty paragraph. The typing format has to outlive both, or "b" would appear in the
    // document's default font and colour.
    e.key(Qt::Key_Home);
    e.type("b");
    const QTextCharFormat typed = e.editor.document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(typed.foreground().color(), expected.foreground().color());
    EXPECT_EQ(typed.fontFamilies(), expected.fontFamilies());
    EXPECT_DOUBLE_EQ(typed.fontPointSize(), 20);
    // Colour and family match the item's style, so they are not written into the run as overrides.
    EXPECT_EQ(e.runs(style), (Runs{run("b")}));
}

TEST(ItemTextEditorText, TheCaretStartsAtTheEnd)
{
    Editor e({run("ab"), run("\ncd", bold)});
    // The range is start and length: "ab" is two characters and "\ncd" three, the paragraph break
    // counting as one, so the caret stands at 5.
    EXPECT_EQ(e.editor.selectedRange(), (ItemTextEditor::Range{5, 0}));
}

TEST(ItemTextEditorText, ReportsTextAndSelectionChanges)
{
    Editor e({run("abc")});
    int texts = 0;
    int selections = 0;
    QObject::connect(&e.editor, &ItemTextEditor::textChanged, [&] { ++texts; });
    QObject::connect(&e.editor, &ItemTextEditor::selectionChanged, [&] { ++selections; });

    e.key(Qt::Key_Left);
    EXPECT_EQ(texts, 0);
    EXPECT_EQ(selections, 1);
    // One typed letter counts once on both sides, as it changes the text and also moves the caret.
    e.type("x");
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(selections, 2);
    // A range set from code is reported just like a move made with the keys.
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
    // The window sits on the stack and owns the layout and both widgets, so they are destroyed
    // with it.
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
    // Focus may arrive only after events have been processed. Without it the editor would have
    // nothing to lose below, and the commit count would say nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }));

    // The count is read without waiting, so the commit has to happen inside this call.
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(commits, 1);
}

TEST(ItemTextEditorFocus, APopupOrAnotherWindowDoesNotEndTheEdit)
{
    Editor e({run("ab")});
    // The events are sent by hand, so the reason they carry is what differs between them. The Tab
    // event afterwards shows that such a hand-made event does commit when its reason ends the
    // edit.
    for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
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
    ShownEditor shown;
    ItemTextEditor* editor = shown.editor;
    // In a scroll area, wheel events normally reach the viewport rather than the outer widget, so
    // both have to pass them on.
    for (QWidget* target : {static_cast<QWidget*>(editor), editor->viewport()}) {
        QWheelEvent wheel(QPointF(50, 50), QPointF(250, 100), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Starting from accepted makes sure that the false below comes from the handling and not
        // from the initial state.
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
    // The callback drops its own stored function while it is still running, so the editor has to
    // keep the running one alive until it returns. The second Escape then finds no callback and
    // leaves the count at 1.
    e.editor.setOnCancel([&] {
        ++calls;
        e.editor.setOnCancel({});
    });
    e.key(Qt::Key_Escape);
    e.key(Qt::Key_Escape);
    EXPECT_EQ(calls, 1);
}
