// Backspace in the canvas's in-place editors deletes a whole emoji, however
// many code points make it, and a combining mark alone; what is saved is the
// text without broken pieces.
#include "ui/Canvas/BoardCanvasView.h"

#include "CanvasEditingSupport.h"

#include "core/Document/Connectors/ConnectorEditing.h"
#include "core/Model/RichText/RichText.h"
#include "ui/Canvas/TextEditing/ItemTextEditor.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace zuvo {
namespace {

using namespace editingtest;
using namespace std::chrono_literals;

constexpr std::int64_t noteID = 1;
constexpr std::int64_t cellID = 2;
constexpr std::int64_t lineID = 3;

// "|" marks the caret; without one the caret is at the end.
struct Marked {
    QString text;
    int caret;
};

Marked marked(const char* utf8)
{
    QString text = QString::fromUtf8(utf8);
    const qsizetype bar = text.indexOf(u'|');
    if (bar < 0)
        return {text, int(text.size())};
    text.remove(bar, 1);
    return {text, int(bar)};
}

// One paragraph per line.
QString paragraph(const QString& text)
{
    QString html;
    for (const QString& line : text.split(u'\n'))
        html += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>");
    return html;
}

struct Canvas {
    explicit Canvas(const QString& text) : doc(board(items(text)))
    {
        view.resize(1000, 800);
        view.show();
        QApplication::setActiveWindow(&view);
        view.load(doc.get(), AssetStore());
        view.setViewport(Viewport{{0, 0}, 1});
        view.render();
    }

    static std::vector<BoardItem> items(const QString& text)
    {
        BoardItem note = canvasItem(noteID, QStringLiteral("sticker"), 200, 200, 300, 300);
        note.text = paragraph(text);
        BoardItem cell = canvasItem(cellID, QStringLiteral("grid_text"), 600, 200, 300, 100);
        cell.text = paragraph(text);
        return {note, cell, freeConnector(lineID, {100, 600}, {700, 600}, captionList(paragraph(text)))};
    }

    // Opens the editor on `id` with the caret at `caret`, presses Backspace
    // `presses` times and commits: the text the next save writes.
    QString backspace(std::int64_t id, int caret, int presses = 1, Qt::KeyboardModifiers modifiers = {})
    {
        view.beginTextEditing(id);
        ItemTextEditor* editor = view.textEditor();
        if (!editor)
            return QStringLiteral("(no editor)");
        editor->setSelectedRange(caret, 0);
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(editor, Qt::Key_Backspace, modifiers);
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        doc.timer->advance(1s);
        // An edit that changed nothing writes nothing: the text is then the
        // item's own.
        const Board saved = doc.writes.empty() ? doc->board() : doc.writes.back();
        for (const BoardItem& item : saved.items) {
            if (item.id != id)
                continue;
            if (item.connector)
                return captionText(*item.connector);
            return item.text ? RichText::plainText(*item.text) : QString();
        }
        return QStringLiteral("(no item)");
    }

    RecordingDocument doc;
    BoardCanvasView view;
};

struct Case {
    const char* before; // "|" marks the caret
    const char* after;
    int presses = 1;
};

// Emoji sequences go whole; in any other character the last code point goes,
// so a combining mark goes alone and scripts written right to left delete
// their last letter in logical order, as before.
const Case cases[] = {
    {"Hi\U0001F469\u200D\U0001F469\u200D\U0001F467", "Hi"},                             // family, joined by ZWJs
    {"Hi\U0001F9D1\U0001F3FD\u200D\U0001F91D\u200D\U0001F9D1\U0001F3FB", "Hi"},         // with skin tones
    {"Hi\U0001F3F3\uFE0F\u200D\U0001F308", "Hi"},                                       // rainbow flag
    {"Hi\U0001F1E9\U0001F1EA", "Hi"},                                                   // flag of Germany
    {"Hi\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", "Hi\U0001F1E9\U0001F1EA"},           // two flags, the last goes
    {"Hi\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", "Hi"}, // flag of England (tags)
    {"Hi\U0001F44D\U0001F3FD", "Hi"},                                                   // thumbs up, skin tone
    {"Hi1\uFE0F\u20E3", "Hi"},                                                          // keycap
    {"Hi#\u20E3", "Hi"},                                                                // keycap without selector
    {"Hi\u2764\uFE0F", "Hi"},                                                           // emoji presentation
    {"Hi\U0001F600", "Hi"},                                                    // one code point outside the BMP
    {"a\U0001F44D\U0001F3FD|b", "ab"},                                         // in the middle of the text
    {"\U0001F469\u200D\U0001F469\u200D\U0001F467\U0001F1E9\U0001F1EA", "", 2}, // two emoji, two presses
    {"\U0001F600\U0001F1E9\U0001F1EA", "\U0001F600"},                          // a flag after a pictograph
    {"\u0915\u094D\u0937\U0001F44D\U0001F3FD", "\u0915\u094D\u0937"},          // an emoji after a conjunct
    {"Cafe\u0301", "Cafe"},                                                    // the accent alone
    {"e\u0301\u0302", "e\u0301"},                                              // the last of two marks
    {"Hi", "H"},
    {"\u0645\u0631\u062D\u0628\u0627", "\u0645\u0631\u062D\u0628"}, // Arabic
    {"abc \u05E9\u05DC\u05D5\u05DD", "abc \u05E9\u05DC\u05D5"},     // Hebrew after Latin
    {"\u05E9\u05C1", "\u05E9"},                                     // a Hebrew point alone
    {"\u0915\u094D\u0937", "\u0915\u094D"},                         // Devanagari conjunct
    {"ab\n|\U0001F44D", "ab\U0001F44D"},                            // at a line's start: joins
    {"|\U0001F44D", "\U0001F44D"},                                  // at the start: nothing
};

TEST(InPlaceBackspace, DeletesWholeEmojiAndSingleMarksInNotesCellsAndCaptions)
{
    for (const std::int64_t id : {noteID, cellID, lineID}) {
        for (const Case& c : cases) {
            const Marked before = marked(c.before);
            Canvas canvas(before.text);
            EXPECT_EQ(canvas.backspace(id, before.caret, c.presses).toStdString(), c.after)
                << "item " << id << ": " << c.before;
        }
    }
}

TEST(InPlaceBackspace, ShiftBackspaceDeletesTheSame)
{
    Canvas canvas(QString::fromUtf8("Hi\U0001F1E9\U0001F1EA"));
    EXPECT_EQ(canvas.backspace(noteID, 6, 1, Qt::ShiftModifier), QStringLiteral("Hi"));
}

TEST(InPlaceBackspace, UndoBringsTheWholeEmojiBack)
{
    const QString family = QString::fromUtf8("Hi \U0001F469\u200D\U0001F469\u200D\U0001F467");
    Canvas canvas(family);
    canvas.view.beginTextEditing(noteID);
    ItemTextEditor* editor = canvas.view.textEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor->plainText(), QStringLiteral("Hi "));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->plainText(), family);
    EXPECT_FALSE(editor->isModified());
}

TEST(InPlaceBackspace, ASelectionIsDeletedAsItIs)
{
    // "Hi 🇩🇪🇫🇷" with "🇪🇫" selected, across two flags: the selection
    // goes, and nothing else.
    Canvas canvas(QString::fromUtf8("Hi \U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7"));
    canvas.view.beginTextEditing(noteID);
    ItemTextEditor* editor = canvas.view.textEditor();
    ASSERT_NE(editor, nullptr);
    editor->setSelectedRange(5, 4);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor->plainText(), QString::fromUtf8("Hi \U0001F1E9\U0001F1F7"));
}

} // namespace
} // namespace zuvo
