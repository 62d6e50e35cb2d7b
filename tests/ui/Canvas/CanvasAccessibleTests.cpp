/*
 * Checks what a screen reader gets from the canvas through Qt's accessibility interface. The first
 * two tests turn single items into labels, names and descriptions with no view at all. The other
 * two load a board into a shown view, change the selection through the document and read the
 * children the canvas then reports. In those the view holds a pointer to the document, so it has
 * to be destroyed or unloaded before the document goes.
 */
#include "ui/Canvas/CanvasAccessible.h"

#include "core/Document/BoardDocument.h"
#include "core/Model/RichText/RichText.h"
#include "support/BoardBuilders.h"
#include "ui/Canvas/BoardCanvasView.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

// Takes the item by value, so that the builders' temporaries can be given a text inside the case
// tables.
BoardItem withText(BoardItem item, const char* html)
{
    item.text = QString::fromUtf8(html);
    return item;
}

} // namespace

TEST(CanvasAccessible, AnItemReadsItsKindAndItsPlainText)
{
    // Tags are dropped and paragraphs are joined by a space. An item whose text is empty reads as
    // its kind alone, with no comma after it.
    const struct {
        BoardItem item;
        const char* label;
    } cases[] = {
        {withText(test::noteAt(1, 0, 0), "<p>Buy <b>milk</b></p>"), "Sticky note, Buy milk"},
        {withText(test::frameAt(2, 0, 0, 100, 100), "<p>Ideas</p>"), "Frame, Ideas"},
        {test::canvasItem(3, QStringLiteral("image"), 0, 0), "Image"},
        {withText(test::canvasItem(4, QStringLiteral("shape"), 0, 0), "<p></p>"), "Shape"},
        {withText(test::canvasItem(5, QStringLiteral("text"), 0, 0), "<p>Two</p><p>lines</p>"), "Text, Two lines"},
        {test::connectorBetween(6, 1, 2), "Connector"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CanvasAccessible::itemLabel(c.item), QString::fromUtf8(c.label)) << c.label;
}

TEST(CanvasAccessible, AHugeTextReadsOnlyTheBeginningOfItsNameAndMoreAsTheDescription)
{
    // A name ends after at most `readable` characters, and the description goes on from there up
    // to `limit`.
    const qsizetype limit = CanvasAccessible::textCharacters;
    const qsizetype readable = AccessibleName::readableLength;
    const QChar ellipsis(0x2026);
    // Without a space in its 300,000 characters there is no word boundary to cut at, so the name
    // ends exactly at `readable`.
    const QString word = QString("abcdefghij").repeated(30000);
    const QString prose = QString("plan the   launch ").repeated(60000);
    const QString shownProse = prose.left(limit).simplified(); // "plan the launch plan …"
    // The search runs backwards from index `readable`, so a word that ends right there stays whole
    // in the name. The space at the cut belongs to neither part, hence the + 1 where the
    // description starts.
    const qsizetype proseCut = shownProse.lastIndexOf(u' ', readable);
    const struct {
        QString html;
        QString label;
        QString description;
    } cases[] = {
        {"<p>" + word + "</p>", "Sticky note, " + word.left(readable) + ellipsis,
         word.mid(readable, limit - readable) + ellipsis},
        {"<p>" + prose + "</p>", "Sticky note, " + shownProse.left(proseCut) + ellipsis,
         shownProse.mid(proseCut + 1) + ellipsis},
        // Nothing more to read after the first paragraph.
        {"<p>" + word.left(limit) + "</p><p>  </p>", "Sticky note, " + word.left(readable) + ellipsis,
         word.mid(readable, limit - readable)},
        {"<p>" + word.left(readable) + "</p>", "Sticky note, " + word.left(readable), ""},
    };
    for (const auto& c : cases) {
        // The counter is a running total, so only its growth over this call counts. The bound
        // depends on `limit` and not on the length of the text, which here passes a million
        // characters.
        const std::uint64_t before = RichText::charactersRead();
        const AccessibleName read = CanvasAccessible::itemName(
            withText(test::noteAt(1, 0, 0), c.html.toUtf8().constData()));
        EXPECT_EQ(read.name, c.label);
        EXPECT_EQ(read.description, c.description);
        EXPECT_LT(RichText::charactersRead() - before, std::uint64_t(16 * limit + 8192));
    }
}

TEST(CanvasAccessible, TheSelectedItemsAreTheCanvasChildrenAndTheOneSelectedHasTheFocus)
{
    Board board;
    board.items = {withText(test::noteAt(1, 0, 0), "<p>One</p>"), withText(test::noteAt(2, 200, 0), "<p>Two</p>"),
                   withText(test::noteAt(3, 400, 0), "<p>Three</p>")};
    // Declared before the view, and so destroyed after it.
    BoardDocument document(board, std::nullopt, BoardDocument::Writer{});
    BoardCanvasView view;
    view.resize(800, 600);
    view.load(&document, {});
    view.show();
    view.activateWindow();
    // A widget gets the keyboard focus only in an active window, and the focused child below
    // depends on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.setFocus();
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->role(), QAccessible::Canvas);
    EXPECT_EQ(canvas->childCount(), 0);

    // One canvas interface serves all the steps, so its children have to follow the selection as
    // it changes. With two items selected neither is the focus child, and clearing the selection
    // leaves no children.
    const struct {
        IDSet selection;
        QStringList names;
        bool focusedChild;
    } steps[] = {
        {{2}, {"Sticky note, Two"}, true},
        {{3, 1}, {"Sticky note, One", "Sticky note, Three"}, false},
        {{}, {}, false},
    };
    for (const auto& step : steps) {
        document.setSelection(step.selection);
        QStringList names;
        for (int i = 0; i < canvas->childCount(); ++i) {
            QAccessibleInterface* item = canvas->child(i);
            ASSERT_NE(item, nullptr);
            names << item->text(QAccessible::Name);
            EXPECT_TRUE(item->state().selected);
            EXPECT_EQ(item->parent(), canvas);
            EXPECT_EQ(canvas->indexOfChild(item), i);
            // Accessible rectangles are in screen coordinates, so the view's own rectangle is
            // moved there before comparing.
            EXPECT_TRUE(view.rect().translated(view.mapToGlobal(QPoint(0, 0))).contains(item->rect().center()));
        }
        EXPECT_EQ(names, step.names);
        EXPECT_EQ(canvas->focusChild() != nullptr, step.focusedChild);
        if (step.focusedChild) {
            EXPECT_TRUE(canvas->focusChild()->state().focused);
        }
    }
}

// An item from an imported capture or a paste may lie at 2^53 + 1 and be
// 1e-320 wide, or be 1e308 across: its extents are held in int's range (the
// sanitizer build checks that no conversion or sum overflows), lie within
// the canvas on screen, and cover all of it when the item does.
TEST(CanvasAccessible, ExtentsOfItemsOfExtremeGeometryLieWithinTheCanvas)
{
    const double far = 9007199254740993.0; // 2^53 + 1, read as 2^53
    // x and y give an item's centre, which is why an item 1e15 wide at 0 covers the canvas: it
    // runs from -5e14 to 5e14. At zoom 10, 1e308 passes the largest double, about 1.8e308, and
    // becomes infinite.
    const struct {
        double x, y, width, height;
        bool coversCanvas;
    } cases[] = {
        {far, 0, 1e-320, 100, false},          {-far, far, 1e300, 1e-310, false}, {1e305, 1e305, 1e305, 1e305, false},
        {-1e305, -1e305, 1e305, 1e305, false}, {0, 0, 1e306, 1e306, true},        {0, 0, 1e15, 1e15, true},
        {1e308, -1e308, 1e308, 1e308, false}, // beyond the world: laid out nowhere
        {0, 0, 5e-324, 5e-324, false},         {0, 0, 100, 100, false},
    };
    BoardCanvasView view;
    view.resize(800, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QRect onScreen(view.mapToGlobal(QPoint(0, 0)), view.size());
    for (const double zoom : {1.0, 10.0}) {
        for (const auto& c : cases) {
            Board board;
            board.items = {test::noteAt(1, c.x, c.y, c.width, c.height)};
            BoardDocument document(board, std::nullopt, BoardDocument::Writer{});
            view.load(&document, {});
            // Has to come before setViewport, as the fitting would replace the viewport set there.
            // At zoom 10 that viewport starts at x = -40, which puts world 0 at pixel (0 + 40) *
            // 10 = 400.
            view.render(); // fits the board
            // World (0, 0) in the middle of the canvas.
            view.setViewport(Viewport{{-400 / zoom, -300 / zoom}, zoom});
            view.render();
            document.setSelection({1});
            QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(&view);
            ASSERT_NE(canvas, nullptr);
            ASSERT_EQ(canvas->childCount(), 1);
            const QRect extents = canvas->child(0)->rect();
            // An item off the canvas may have an empty rectangle, tested separately because
            // QRect::contains is false for a null one.
            EXPECT_TRUE(extents.isEmpty() || onScreen.contains(extents)) << c.x << " " << c.width;
            if (c.coversCanvas) {
                EXPECT_EQ(extents, onScreen) << c.width << " at zoom " << zoom;
            }
            // The view outlives this round's document, so it lets go of it before the document is
            // destroyed.
            view.load(nullptr, {});
        }
    }
}
