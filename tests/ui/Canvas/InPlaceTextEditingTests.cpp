/*
 * Drives the canvas's in-place text editor through real key and mouse events and checks what
 * reaches the board, the undo history and the saved copies. Most tests build a `Canvas`, open an
 * editor by item id, type, and end the edit by committing (Ctrl+Return, lost focus, a moved
 * viewport, another edit) or by cancelling with Escape. Three states are kept apart: the text in
 * the open editor, the item's text in the document, which changes on commit, and the writes
 * recorded when the test advances the autosave timer by hand. The last tests cover very long
 * texts, of which the editor shows a beginning and keeps the rest aside.
 */
#include "ui/Canvas/BoardCanvasView.h"

#include "CanvasEditingSupport.h"

#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/Document/Autosave/ManualAutosaveTimer.h"
#include "core/Model/RichText/RichText.h"
#include "ui/Canvas/Layers/ItemLayer.h"
#include "ui/Canvas/Text/TextLayer.h"
#include "ui/Canvas/TextEditing/EditorText.h"
#include "ui/Canvas/TextEditing/ItemTextEditor.h"
#include "ui/Canvas/TextEditing/TextFormatState.h"
#include "ui/Canvas/CanvasRenderer.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using namespace editingtest;

// Tests that add items of their own to this set number them from 6, so ids stay unique on the
// board.
constexpr std::int64_t noteID = 1;
constexpr std::int64_t textID = 2;
constexpr std::int64_t frameID = 3;
constexpr std::int64_t lineID = 4;
constexpr std::int64_t imageID = 5;

// The order matters to the tests: the note comes first, so the save tests read it as `items[0]` of
// a write, and there are five items, so a newly created one makes six.
std::vector<BoardItem> editingItems()
{
    // The two numbers after the type are the item's centre, not its corner: the placement test
    // expects this note's editor centred on (200, 200). The note therefore covers 100 to 300 on
    // both axes.
    BoardItem note = canvasItem(noteID, QStringLiteral("sticker"), 200, 200, 200, 200);
    note.text = QStringLiteral("<p>Hello</p>");
    BoardItem text = canvasItem(textID, QStringLiteral("text"), 600, 200, 200, 60);
    // What the editor's text cannot carry exactly: a link, a colour with alpha
    // and an italic run.
    text.text = QStringLiteral("<p><a href=\"https://example.com/a\">Link</a> "
                               "<span style=\"color: rgba(255, 0, 0, 0.5)\">faint</span> <em>slanted</em></p>");
    BoardItem frame = canvasItem(frameID, QStringLiteral("frame"), 300, 700, 400, 200);
    frame.text = QStringLiteral("<p>Plan</p>");
    // The turn is there for the title test, which expects the title's editor to stay level even
    // though the frame is rotated.
    frame.rotation = 30;
    BoardItem image = canvasItem(imageID, QStringLiteral("image"), 700, 700, 100, 100);
    return {note, text, frame, freeConnector(lineID, {0, 500}, {200, 500}), image};
}

// A shown, loaded and rendered view on a recording document. Members are destroyed in reverse
// order, so the view goes first, while the document and the format state it points to are still
// alive; a view that closes during an edit still writes to both. Keep `view` declared last.
struct Canvas {
    explicit Canvas(std::vector<BoardItem> items = editingItems()) : doc(board(std::move(items)))
    {
        view.resize(1000, 1000);
        view.setFormatState(&format);
        view.show();
        // Focus decides when an edit ends, and Qt gives keyboard focus to widgets of the active
        // window, so the view's window is made active before any editor opens.
        QApplication::setActiveWindow(&view);
        view.load(doc.get(), AssetStore());
        // With the origin at (0, 0) and zoom 1, world and view coordinates are the same numbers,
        // which lets tests click at an item's board position directly.
        view.setViewport(Viewport{{0, 0}, 1});
        view.render();
    }

    // Null when no edit is open. `type`, `key` and `selectAll` use the result unchecked, so they
    // may be called only while an editor is open.
    ItemTextEditor* editor() const { return view.textEditor(); }
    // The document returns null for an id it doesn't have, so the item must exist; the removal
    // test asks the document itself for that reason.
    const BoardItem& item(std::int64_t id) { return *doc->item(id); }
    // Looks the layer up afresh on each call, so a check after a commit or a new render reads the
    // current one; `at` throws for an id without a layer.
    const ItemLayer& layer(std::int64_t id) { return *view.renderer().itemLayers().at(id); }
    // Number of steps that can be undone. It starts at 0 on a fresh board, so it tells directly
    // whether an edit was recorded.
    std::size_t edits() { return doc->history().undoStack.size(); }
    void type(const QString& text) { QTest::keyClicks(editor(), text); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(editor(), key, modifiers);
    }
    // The range is a start and a length in UTF-16 units, not a start and an end.
    void selectAll() { editor()->setSelectedRange(0, int(editor()->plainText().size())); }

    RecordingDocument doc;
    TextFormatState format;
    BoardCanvasView view;
};

// The type alone doesn't decide: a sticker without a position and a connector without a path are
// refused just like an image or an id that isn't on the board (999).
TEST(InPlaceTextEditing, CanEditTextItemsAndRoutedConnectorsOnly)
{
    BoardItem shape = canvasItem(6, QStringLiteral("shape"), 900, 200);
    BoardItem cell = canvasItem(7, QStringLiteral("grid_text"), 900, 400);
    BoardItem unplaced = canvasItem(8, QStringLiteral("sticker"), 0, 0);
    unplaced.position = ItemPosition::None{};
    BoardItem stray = freeConnector(9, {0, 0}, {10, 10});
    stray.connector->start = ConnectorEnd{}; // an end without a place: no path
    std::vector<BoardItem> items = editingItems();
    items.insert(items.end(), {shape, cell, unplaced, stray});
    Canvas c(std::move(items));

    for (const std::int64_t id : {noteID, textID, frameID, lineID, std::int64_t(6), std::int64_t(7)})
        EXPECT_TRUE(c.view.canEdit(id)) << id;
    for (const std::int64_t id : {imageID, std::int64_t(8), std::int64_t(9), std::int64_t(999)})
        EXPECT_FALSE(c.view.canEdit(id)) << id;

    // A view that never loaded a document has to refuse quietly: asking and opening must both work
    // without a board behind them.
    BoardCanvasView empty;
    EXPECT_FALSE(empty.canEdit(noteID));
    empty.beginTextEditing(noteID);
    EXPECT_EQ(empty.textEditor(), nullptr);
}

// While the editor is open the layer must not draw the same text beneath it, so both its runs and
// its label are checked. Closing has to restore the label, release the format state and give the
// focus back to the view.
TEST(InPlaceTextEditing, OpensOverTheItemAndTheLayerHidesItsTextUntilTheEditorCloses)
{
    Canvas c;
    ASSERT_FALSE(c.layer(noteID).label->hidden);

    c.view.beginTextEditing(noteID);
    ASSERT_NE(c.editor(), nullptr);
    EXPECT_EQ(c.editor()->itemID(), noteID);
    EXPECT_EQ(c.editor()->plainText(), QStringLiteral("Hello"));
    // The editor keeps the viewport it was opened at.
    EXPECT_EQ(c.editor()->canvasViewport(), c.view.viewport());
    EXPECT_TRUE(c.editor()->isVisible());
    // Either the editor itself or a child widget inside it may hold the keyboard focus; both count
    // as the editor being focused.
    EXPECT_TRUE(c.editor()->hasFocus() || c.editor()->isAncestorOf(QApplication::focusWidget()));
    // A sticky note's editor covers the note and insets its text by 10 × scale × zoom.
    const std::optional<TextEditorPlacement> placed = c.editor()->placement();
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(placed->center, (Point{200, 200}));
    EXPECT_EQ(placed->size, (Size{200, 200}));
    EXPECT_EQ(placed->inset, 10);
    EXPECT_TRUE(c.layer(noteID).content.runs.empty());
    EXPECT_TRUE(c.layer(noteID).label->hidden);
    EXPECT_TRUE(c.format.isEditing());
    // `toggle` converts to true only while there is an editor to act on; after Escape it must be
    // empty again, or a format button would still reach for a closed editor.
    EXPECT_TRUE(bool(c.format.toggle()));

    c.key(Qt::Key_Escape);
    EXPECT_EQ(c.editor(), nullptr);
    EXPECT_FALSE(c.layer(noteID).label->hidden);
    EXPECT_FALSE(c.format.isEditing());
    EXPECT_FALSE(bool(c.format.toggle()));
    EXPECT_TRUE(c.view.hasFocus());
}

// Cancelling has to leave no trace: not just the old text, but also the same revision, no undo
// step and nothing waiting to be saved.
TEST(InPlaceTextEditing, EscapeAfterTypingChangesNothing)
{
    Canvas c;
    const std::int64_t revision = c.doc->revision();
    c.view.beginTextEditing(noteID);
    c.type(QStringLiteral(" world"));
    c.key(Qt::Key_Escape);
    EXPECT_EQ(c.item(noteID).text, QStringLiteral("<p>Hello</p>"));
    EXPECT_EQ(c.edits(), 0u);
    EXPECT_EQ(c.doc->revision(), revision);
    EXPECT_FALSE(c.doc->hasUnsavedChanges());
}

// What is typed is saved about a second later with the editor still open and
// the caret where it was; the history gets one step, when the edit ends.
TEST(InPlaceTextEditing, TypedTextIsSavedWhileTheEditorStaysOpen)
{
    using namespace std::chrono_literals;
    Canvas c;
    c.view.beginTextEditing(noteID);
    c.type(QStringLiteral(" world"));
    EXPECT_TRUE(c.doc->hasUnsavedChanges());
    // Taken before the timer runs, so that the comparison afterwards shows the save didn't move
    // the caret or reset the selection.
    const auto caret = c.editor()->selectedRange();
    c.doc.timer->advance(1s);

    ASSERT_EQ(c.doc.writes.size(), 1u);
    const BoardItem& saved = c.doc.writes[0].items[0];
    ASSERT_TRUE(saved.text);
    EXPECT_EQ(RichText::plainText(*saved.text), QStringLiteral("Hello world"));
    EXPECT_FALSE(c.doc->hasUnsavedChanges());
    ASSERT_NE(c.editor(), nullptr);
    EXPECT_EQ(c.editor()->selectedRange(), caret);
    // The write contained "Hello world", yet the document's item still says "Hello": a save during
    // an edit takes the typed text along without committing it, so there is no undo step yet.
    EXPECT_EQ(c.item(noteID).text, QStringLiteral("<p>Hello</p>"));
    EXPECT_EQ(c.edits(), 0u);

    c.type(QStringLiteral("!"));
    c.key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(c.editor(), nullptr);
    // Both stretches of typing, before and after the save, form a single step, because the step is
    // made at the commit and not at each save.
    EXPECT_EQ(c.edits(), 1u);
    EXPECT_EQ(RichText::plainText(*c.item(noteID).text), QStringLiteral("Hello world!"));
    c.doc.timer->advance(1s);
    ASSERT_EQ(c.doc.writes.size(), 2u);
    EXPECT_EQ(c.doc.writes[1].items[0].text, c.item(noteID).text);
}

// Escape after a save of the typed text puts the item's own text back on disk.
TEST(InPlaceTextEditing, EscapeAfterTheTypedTextWasSavedSavesTheOldTextAgain)
{
    using namespace std::chrono_literals;
    Canvas c;
    c.view.beginTextEditing(noteID);
    c.type(QStringLiteral(" world"));
    c.doc.timer->advance(1s);
    c.key(Qt::Key_Escape);
    // The last write holds "Hello world" while the item says "Hello". Cancelling must therefore
    // mark the document as unsaved, otherwise the abandoned text would stay on disk.
    EXPECT_TRUE(c.doc->hasUnsavedChanges());
    c.doc.timer->advance(1s);
    ASSERT_EQ(c.doc.writes.size(), 2u);
    EXPECT_EQ(c.doc.writes[1].items[0].text, QStringLiteral("<p>Hello</p>"));
    // The text is written twice, but the item never changed, so there is nothing to undo.
    EXPECT_EQ(c.edits(), 0u);
}

// After the commit the layer shows the new text without an explicit render in the test, and one
// undo returns the exact HTML, not merely the same plain text.
TEST(InPlaceTextEditing, CtrlReturnCommitsTheTextAsHTMLInOneEdit)
{
    Canvas c;
    c.view.beginTextEditing(noteID);
    c.type(QStringLiteral(" world"));
    c.key(Qt::Key_Return, Qt::ControlModifier);

    EXPECT_EQ(c.editor(), nullptr);
    ASSERT_TRUE(c.item(noteID).text.has_value());
    EXPECT_EQ(RichText::plainText(*c.item(noteID).text), QStringLiteral("Hello world"));
    EXPECT_EQ(c.edits(), 1u);
    EXPECT_TRUE(c.doc->hasUnsavedChanges());
    EXPECT_EQ(c.layer(noteID).content.text, QStringLiteral("Hello world"));
    c.doc->undo();
    EXPECT_EQ(c.item(noteID).text, QStringLiteral("<p>Hello</p>"));
}

TEST(InPlaceTextEditing, ClosingAnUntouchedEditorWritesNothing)
{
    // Texts whose runs would not come back unchanged through the editor: a
    // link, a colour with alpha, italic runs in an item that is italic as a
    // whole, and bold in a bold item. An edit without a change touches none.
    BoardItem slanted = canvasItem(6, QStringLiteral("text"), 900, 500, 150, 60);
    slanted.style = JSONObject{{"i", true}, {"b", 1}};
    slanted.text = QStringLiteral("<p><em>all</em> <strong><em>of it</em></strong></p>");
    std::vector<BoardItem> items = editingItems();
    items.push_back(slanted);
    Canvas c(std::move(items));
    QLineEdit elsewhere;
    elsewhere.show();
    // Each item is closed in three ways: by key, by a direct call and by opening another editor.
    // The strings are compared as HTML, so even a rewrite that looks the same on screen would
    // fail.
    for (const std::int64_t id : {textID, std::int64_t(6)}) {
        const QString before = *c.item(id).text;
        for (int way = 0; way < 3; ++way) {
            c.view.beginTextEditing(id);
            ASSERT_NE(c.editor(), nullptr);
            if (way == 0)
                c.key(Qt::Key_Return, Qt::ControlModifier);
            else if (way == 1)
                c.view.endTextEditing(true);
            else
                c.view.beginTextEditing(noteID); // opening another edit commits this one
            EXPECT_EQ(c.item(id).text->toStdString(), before.toStdString()) << id << " " << way;
            EXPECT_EQ(c.edits(), 0u) << id << " " << way;
            EXPECT_FALSE(c.doc->hasUnsavedChanges()) << id << " " << way;
            // In the third round this closes the note's editor without committing; in the first
            // two no edit is open any more. Each round thus starts without an editor.
            c.view.endTextEditing(false);
        }
    }
    // Typing and deleting a character gives runs equal to the old ones: the
    // document records no edit either.
    c.view.beginTextEditing(noteID);
    c.type(QStringLiteral("x"));
    c.key(Qt::Key_Backspace);
    c.key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(c.edits(), 0u);
}

// There is one editor at a time, so the first text must be in the document before the second
// editor takes over. The single step belongs to the note; opening the second item adds none.
TEST(InPlaceTextEditing, StartingAnotherEditCommitsTheFirst)
{
    Canvas c;
    c.view.beginTextEditing(noteID);
    c.type(QStringLiteral("!"));
    c.view.beginTextEditing(textID);
    EXPECT_EQ(RichText::plainText(*c.item(noteID).text), QStringLiteral("Hello!"));
    ASSERT_NE(c.editor(), nullptr);
    EXPECT_EQ(c.editor()->itemID(), textID);
    EXPECT_EQ(c.edits(), 1u);
}

// Shortcuts and the format state must act on the same selection and report the same set of active
// formats. Underline is switched on by key and off through the state, so the stored run has bold,
// italic and strikethrough but no underline.
TEST(InPlaceTextEditing, FormatsToggleByShortcutAndThroughTheFormatState)
{
    Canvas c;
    c.view.beginTextEditing(noteID);
    c.selectAll();
    EXPECT_TRUE(c.format.active().empty());

    c.key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(c.format.active(), (TextFormatSet{TextFormat::bold}));
    c.format.requestToggle(TextFormat::italic);
    c.key(Qt::Key_U, Qt::ControlModifier);
    c.key(Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(c.format.active(),
              (TextFormatSet{TextFormat::bold, TextFormat::italic, TextFormat::underline, TextFormat::strike}));
    c.format.requestToggle(TextFormat::underline);
    EXPECT_FALSE(c.format.active().contains(TextFormat::underline));
    c.key(Qt::Key_Return, Qt::ControlModifier);

    const std::vector<TextRun> runs = RichText::runs(*c.item(noteID).text);
    // One run, because every toggle applied to the whole selected text; a format that missed a
    // part of it would split the run.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, QStringLiteral("Hello"));
    EXPECT_TRUE(runs[0].bold);
    EXPECT_TRUE(runs[0].italic);
    EXPECT_FALSE(runs[0].underline);
    EXPECT_TRUE(runs[0].strikethrough);
    EXPECT_EQ(c.edits(), 1u);
    EXPECT_TRUE(c.format.active().empty());
}

// Unlike Escape, which returns the focus to the view, this commit is caused by the focus moving
// elsewhere. Taking it back would pull the cursor out of the field the user just clicked.
TEST(InPlaceTextEditing, LosingTheFocusCommitsAndLeavesTheFocusWhereItWent)
{
    Canvas c;
    // The field is a child of the view, so the view deletes it, and the focus moves within one
    // window.
    auto* field = new QLineEdit(&c.view);
    field->show();
    c.view.beginTextEditing(noteID);
    c.type(QStringLiteral("?"));
    field->setFocus(Qt::MouseFocusReason);

    EXPECT_EQ(c.editor(), nullptr);
    EXPECT_EQ(RichText::plainText(*c.item(noteID).text), QStringLiteral("Hello?"));
    EXPECT_TRUE(field->hasFocus());
}

TEST(InPlaceTextEditing, AViewportChangeCommitsWhereItHappensNotInTheRenderPass)
{
    Canvas c;
    c.view.beginTextEditing(noteID);
    c.type(QStringLiteral("!"));
    // The return value says whether an edit was ended by this call: false here because nothing
    // moved, and false again at the end because `setViewport` has already committed.
    EXPECT_FALSE(c.view.commitTextEditingIfViewportChanged()); // the viewport is unchanged
    c.view.setViewport(c.view.viewport());
    c.view.render();
    ASSERT_NE(c.editor(), nullptr); // neither the same viewport nor a render pass ends an edit
    EXPECT_EQ(c.edits(), 0u);

    // Moving by 10 at the same zoom is enough to end the edit. No render is called before the
    // checks, so the commit must happen inside `setViewport`.
    c.view.setViewport(Viewport{{10, 0}, 1});
    EXPECT_EQ(c.editor(), nullptr); // written before a pass draws the moved view
    EXPECT_EQ(RichText::plainText(*c.item(noteID).text), QStringLiteral("Hello!"));
    EXPECT_EQ(c.edits(), 1u);
    EXPECT_FALSE(c.view.commitTextEditingIfViewportChanged());
}

// The frame is 400 wide and centred on (300, 700) with a height of 200. At zoom 0.5 that is 200
// wide, centred on x = 150, with its top edge at (700 - 100) × 0.5 = 300.
TEST(InPlaceTextEditing, AFramesTitleIsEditedOnOneUnturnedLineOnItsTopEdge)
{
    Canvas c;
    c.view.setViewport(Viewport{{0, 0}, 0.5});
    c.view.render();
    c.view.beginTextEditing(frameID);
    ASSERT_NE(c.editor(), nullptr);
    EXPECT_EQ(c.editor()->plainText(), QStringLiteral("Plan"));
    const TextEditorPlacement placed = *c.editor()->placement();
    // 200 points wide on screen: the title font is 14 points; the line is
    // 1.6 times that high and rests on the frame's top edge (y 300 × 0.5).
    EXPECT_DOUBLE_EQ(c.editor()->fontSize(), 14);
    // The height is 1.6 × 14 = 22.4. The check on the bottom edge adds half of it to the centre,
    // since a placement stores a centre and not a corner.
    EXPECT_EQ(placed.size, (Size{200, 1.6 * 14}));
    EXPECT_DOUBLE_EQ(placed.center.x, 150);
    EXPECT_DOUBLE_EQ(placed.center.y + placed.size.height / 2, 300);
    EXPECT_EQ(placed.rotation, 0);
}

// Two different rules: a text item's size follows from its style and the zoom, while a note's size
// depends on how much text it has to fit, so it must be worked out again as the text grows.
TEST(InPlaceTextEditing, EditorFontsFollowTheItemAndStickyNotesShrinkWhileTyping)
{
    Canvas c;
    c.view.setViewport(Viewport{{0, 0}, 2});
    c.view.render();
    c.view.beginTextEditing(textID);
    // A text item edits at its style's size times its scale and the zoom.
    EXPECT_DOUBLE_EQ(c.editor()->fontSize(), c.view.renderer().styleForItem(textID).fontSize * 2);
    c.view.endTextEditing(false);

    c.view.beginTextEditing(noteID);
    // Read before typing, as an absolute size would depend on the font installed; the test asks
    // only that the size goes down.
    const double before = c.editor()->fontSize();
    c.type(QStringLiteral(" and a great many more words that will not fit at the size the note had before"));
    EXPECT_LT(c.editor()->fontSize(), before);
}

TEST(InPlaceTextEditing, AnItemRemovedWhileEditedIsNotWritten)
{
    Canvas c;
    c.view.beginTextEditing(noteID);
    c.type(QStringLiteral("!"));
    c.doc->setSelection({noteID});
    c.doc->deleteSelection();
    // Counted after the deletion, so that the deletion's own undo step is already included and any
    // further step could come only from the closing editor.
    const std::size_t edits = c.edits();
    // A commit is requested, not a cancel: even then the typed text must not bring the item back
    // or add a step.
    c.view.endTextEditing(true);
    EXPECT_EQ(c.editor(), nullptr);
    EXPECT_EQ(c.doc->item(noteID), nullptr);
    EXPECT_EQ(c.edits(), edits);
}

// With no runs to copy a format from, the typed text takes the item's base style. The stored run
// must not repeat that colour, or the text would no longer follow a later change of the item's
// style.
TEST(InPlaceTextEditing, AnEmptyItemTypesInItsBaseStyle)
{
    BoardItem blank = canvasItem(noteID, QStringLiteral("text"), 200, 200, 200, 60);
    blank.style = JSONObject{{"tc", 0xFF0000}, {"fs", 30}};
    Canvas c({blank});
    c.view.beginTextEditing(noteID);
    c.type(QStringLiteral("Hi"));
    c.key(Qt::Key_Return, Qt::ControlModifier);
    const std::vector<TextRun> runs = RichText::runs(*c.item(noteID).text);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, QStringLiteral("Hi"));
    // In the item's own colour and size: nothing of its own to store.
    EXPECT_FALSE(runs[0].color.has_value());
    EXPECT_FALSE(runs[0].bold);
}

// Three ways in: Return on a selected item, a double click on an item, and drawing a new note,
// whose editor opens by itself when the drag ends. The first two edits are cancelled so that the
// next one starts without an open editor.
TEST(InPlaceTextEditing, ReturnADoubleClickAndANewNoteOpenTheEditor)
{
    Canvas c;
    c.doc->setSelection({noteID});
    QTest::keyClick(&c.view, Qt::Key_Return);
    ASSERT_NE(c.editor(), nullptr);
    EXPECT_EQ(c.editor()->itemID(), noteID);
    c.view.endTextEditing(false);

    QTest::mouseDClick(&c.view, Qt::LeftButton, Qt::NoModifier, QPoint(600, 200));
    ASSERT_NE(c.editor(), nullptr);
    EXPECT_EQ(c.editor()->itemID(), textID);
    c.view.endTextEditing(false);

    CanvasController controller;
    c.view.setController(&controller);
    controller.setView(&c.view);
    controller.setTool(CanvasTool::sticker);
    // The drag runs over an empty part of the board, from (820, 380) to (950, 520), so it draws a
    // note and doesn't hit an existing item.
    QTest::mousePress(&c.view, Qt::LeftButton, Qt::NoModifier, QPoint(820, 380));
    // The move is built by hand with the left button given as held, which makes it part of the
    // drag between the press and the release.
    QMouseEvent move(QEvent::MouseMove, QPointF(950, 520), c.view.mapToGlobal(QPointF(950, 520)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&c.view, &move);
    QTest::mouseRelease(&c.view, Qt::LeftButton, Qt::NoModifier, QPoint(950, 520));
    ASSERT_EQ(c.doc->board().items.size(), 6u);
    // New items are appended, so the last one is the note just drawn; its id is chosen by the
    // document and isn't known beforehand.
    const std::int64_t created = c.doc->board().items.back().id;
    ASSERT_NE(c.editor(), nullptr);
    EXPECT_EQ(c.editor()->itemID(), created);
    EXPECT_EQ(c.editor()->placement()->center,
              c.view.mapping().worldToView(c.doc->layout().layouts.at(created).center));
    EXPECT_TRUE(c.layer(created).content.runs.empty());
    // The controller is declared after `c` and so is destroyed before the view. Detaching it keeps
    // the view from holding a pointer to a controller that is gone.
    c.view.setController(nullptr);
}

// Destroying the view ends the edit as a commit. The document and the format state live outside
// the inner block, so they can be checked after the window has deleted the view with its editor
// still open.
TEST(InPlaceTextEditing, AViewClosedWhileEditingWritesTheEditAndLetsTheFormatBarGo)
{
    RecordingDocument doc(board(editingItems()));
    TextFormatState format;
    {
        QWidget window;
        auto* view = new BoardCanvasView(&window);
        view->resize(800, 600);
        view->setFormatState(&format);
        window.show();
        QApplication::setActiveWindow(&window);
        view->load(doc.get(), AssetStore());
        view->beginTextEditing(noteID);
        QTest::keyClicks(view->textEditor(), QStringLiteral("!"));
        ASSERT_TRUE(format.isEditing());
    }
    EXPECT_EQ(RichText::plainText(*doc->item(noteID)->text), QStringLiteral("Hello!"));
    EXPECT_FALSE(format.isEditing());
    // A toggle left behind here would call into a view that no longer exists.
    EXPECT_FALSE(bool(format.toggle()));
}

// Both boards contain an item with the same id, so a commit made after the switch would find a
// note on the new board and change the wrong one. The open edit must be written before the
// document is replaced.
TEST(InPlaceTextEditing, LoadingAnotherBoardWritesTheOpenEditIntoItsOwnBoard)
{
    Canvas c;
    RecordingDocument other(board(editingItems()));
    c.view.beginTextEditing(noteID);
    c.type(QStringLiteral("!"));
    c.view.load(other.get(), AssetStore());
    EXPECT_EQ(c.editor(), nullptr);
    EXPECT_EQ(RichText::plainText(*c.item(noteID).text), QStringLiteral("Hello!"));
    EXPECT_EQ(other->item(noteID)->text, QStringLiteral("<p>Hello</p>"));
    EXPECT_TRUE(other->history().undoStack.empty());
}

} // namespace
} // namespace zuvo

namespace zuvo {
namespace {

// The lines the editor's document has laid out.
int documentLines(const QTextDocument& document)
{
    // A block without a layout counts as zero, and a block that hasn't been laid out has no lines,
    // so the result reflects the layout work done so far, not the length of the text.
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += block.layout() ? block.layout()->lineCount() : 0;
    return lines;
}

} // namespace

// Three kinds of long text, each hard in its own way: one unbroken word of 300,000 characters,
// ordinary prose of just over a million, and 100,000 short runs that alternate between bold and
// italic. For each, the editor must hold a bounded beginning, and the commit must join the edited
// beginning to the hidden rest.
TEST(InPlaceTextEditing, AHugeTextOpensOnItsBeginningAndIsWrittenBackWhole)
{
    QString word;
    while (word.size() < 300000)
        word += QLatin1String("abcdefghijklmnopqrstuvwxyz");
    // The loop adds 26 letters at a time and overshoots to 300,014, so the text is cut to the
    // exact length.
    word.truncate(300000);
    QString prose;
    while (prose.size() < 1000000)
        prose += QLatin1String("plan the launch review with the team ");
    QString runs;
    for (int i = 0; i < 50000; ++i)
        runs += QStringLiteral("<strong>bold </strong><em>italic </em>");
    const QString texts[] = {QStringLiteral("<p>") + word + QStringLiteral("</p>"),
                             QStringLiteral("<p>") + prose + QStringLiteral("</p>"),
                             QStringLiteral("<p>") + runs + QStringLiteral("</p>")};
    for (const QString& html : texts) {
        BoardItem note = canvasItem(noteID, QStringLiteral("sticker"), 200, 200, 200, 200);
        note.text = html;
        Canvas c({note});
        const QString before = RichText::plainText(html);
        c.view.beginTextEditing(noteID);
        ASSERT_NE(c.editor(), nullptr);
        QTextDocument& document = *c.editor()->document();
        // A beginning of the text, laid out at the note's width: its lines are
        // bounded by what the editor holds, not by the text.
        EXPECT_LE(document.characterCount(), editorCharacters + 1);
        EXPECT_TRUE(c.editor()->hidesTail());
        // Allows as many lines as there would be with ten characters on each, so the bound grows
        // with the editor's limit and not with the item's text.
        EXPECT_LE(documentLines(document), int(editorCharacters / 10));
        EXPECT_EQ(c.editor()->plainText(), before); // nothing of it is lost

        // A new cursor on a document stands at position 0. The insertion goes straight into the
        // shown part, so the hidden tail must be added back behind it.
        QTextCursor start(&document);
        start.insertText(QStringLiteral("Edited "));
        c.view.endTextEditing(true);
        EXPECT_EQ(RichText::plainText(*c.item(noteID).text), QStringLiteral("Edited ") + before);
        // Past the typing, the runs are those the note had.
        const std::vector<TextRun> stored = RichText::runs(*c.item(noteID).text);
        const std::vector<TextRun> original = RichText::runs(html);
        // The inserted text has to take the format of the first run and merge with it; a run of
        // its own would make the count one higher. The first run is then skipped, as its text now
        // begins with "Edited ".
        ASSERT_EQ(stored.size(), original.size());
        EXPECT_TRUE(std::equal(stored.begin() + 1, stored.end(), original.begin() + 1));
    }
}

// A single run is cut inside its long word, at exactly `editorWordCharacters`, and the remainder
// goes into the tail along with the text after the word.
TEST(InPlaceTextEditing, TheEditorShowsAWordOnlyAsFarAsItCanWrapItQuickly)
{
    const std::vector<TextRun> runs = {TextRun{QString(9000, QLatin1Char('a')) + QStringLiteral(" tail")}};
    const EditableRuns split = splitEditableRuns(runs);
    ASSERT_EQ(split.shown.size(), 1u);
    EXPECT_EQ(split.shown[0].text.size(), editorWordCharacters);
    // Shown and tail joined in that order must give all 9,005 characters again (9,000 letters and
    // " tail"); a character lost or repeated at the cut would damage the item's text on commit.
    QString whole;
    for (const auto* part : {&split.shown, &split.tail})
        for (const TextRun& run : *part)
            whole += run.text;
    EXPECT_EQ(whole, runs[0].text);

    const std::vector<TextRun> ordinary = {TextRun{QStringLiteral("Plan the launch")}, TextRun{QStringLiteral(" now")}};
    // Text within the limits comes back with its runs unchanged and unmerged, and with an empty
    // tail.
    EXPECT_EQ(splitEditableRuns(ordinary).shown, ordinary);
    EXPECT_TRUE(splitEditableRuns(ordinary).tail.empty());
}

} // namespace zuvo
