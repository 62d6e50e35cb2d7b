// Where the item text editor sits over its item: the turned box, the inset
// and alignment of its text, and the zoom it is shown at.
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

// ---- Placement

TEST(TextEditorPlacement, ItemsAreCoveredByATurnedBox)
{
    ItemLayout layout;
    layout.center = {100, 50};
    layout.size = {200, 100};
    layout.scale = 1.5;
    layout.rotation = 30;
    const Viewport viewport{{10, 20}, 2};

    const TextEditorPlacement sticker = textEditorPlacement(ItemKind::sticker, layout, viewport, 20);
    EXPECT_EQ(sticker.center, (Point{180, 60}));
    EXPECT_EQ(sticker.size, (Size{400, 200}));
    EXPECT_DOUBLE_EQ(sticker.rotation, 30);
    EXPECT_DOUBLE_EQ(sticker.inset, 30); // 10 × scale × zoom
    EXPECT_TRUE(sticker.alignsVertically);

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
    TextEditorPlacement p = boxAt({200, 150}, {160, 120});
    p.inset = 10;
    editor.place(p, VerticalAlignment::middle);

    const double u = editor.usedTextHeight();
    EXPECT_GT(u, 20);
    EXPECT_LT(u, 40);
    EXPECT_DOUBLE_EQ(editor.textContainerWidth(), 140);
    EXPECT_DOUBLE_EQ(editor.textContainerInset().width(), 10);
    EXPECT_DOUBLE_EQ(editor.textContainerInset().height(), 10 + (120 - 20 - u) / 2);
    // The overlay covers the box (and the caret just beside it).
    EXPECT_TRUE(editor.geometry().contains(QRect(120, 90, 160, 120)));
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
    TextEditorPlacement p = boxAt({300, 300}, {200, 100});
    p.rotation = 90;
    editor.place(p, VerticalAlignment::top);
    // Turned a quarter, the box stands upright: 100 wide, 200 high.
    EXPECT_NEAR(editor.geometry().height(), 204, 2);
    EXPECT_NEAR(editor.geometry().width(), 100, 2);

    p.rotation = 45;
    editor.place(p, VerticalAlignment::top);
    const QRegion mask = editor.mask();
    ASSERT_FALSE(mask.isEmpty());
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
    TextEditorPlacement p = boxAt({300, 300}, {200, 100});
    p.rotation = 90;
    editor.place(p, VerticalAlignment::top);
    // A clockwise quarter turn takes the box's top-left corner to its top-right on screen.
    const QPointF textOrigin = editor.textItem()->sceneTransform().map(QPointF(0, 0));
    EXPECT_NEAR(textOrigin.x(), 350, 1e-9);
    EXPECT_NEAR(textOrigin.y(), 200, 1e-9);
}

TEST(ItemTextEditorPlacement, APressAnywhereInTheBoxPlacesTheCaret)
{
    ShownEditor shown;
    QWidget& canvas = shown.canvas;
    ItemTextEditor* editor = shown.editor;
    QApplication::setActiveWindow(&canvas);
    editor->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }));
    editor->setSelectedRange(0, 0);

    // Far below the one line of text, but inside the box.
    const QPoint below = QPoint(200, 230) - editor->geometry().topLeft();
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(editor->selectedRange(), (ItemTextEditor::Range{2, 0}));
    QTest::keyClicks(editor, "c");
    EXPECT_EQ(editor->plainText(), "abc");
}

TEST(ItemTextEditorPlacement, PlacementsThatAreNotFiniteAreIgnored)
{
    ItemTextEditor editor;
    editor.loadText({run("a")}, {}, 14);
    TextEditorPlacement p = boxAt({50, 50}, {100, 40});
    editor.place(p, VerticalAlignment::top);
    const QRect before = editor.geometry();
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
    editor.loadText({run("Some words that wrap in the box")}, {}, 20);
    TextEditorPlacement p = boxAt({100, 100}, {120, 200});
    editor.place(p, VerticalAlignment::middle);
    const double tall = editor.usedTextHeight();

    editor.applyFontSize(10);
    EXPECT_DOUBLE_EQ(editor.fontSize(), 10);
    EXPECT_LT(editor.usedTextHeight(), tall);
    EXPECT_DOUBLE_EQ(editor.textContainerWidth(), 120); // still wraps at the box's width
    EXPECT_FALSE(editor.isModified());
    EXPECT_FALSE(editor.document()->isUndoAvailable());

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
    const double lineHeight = reference.usedTextHeight() / 14;
    EXPECT_NEAR(lineHeight, 1.36, 0.1);
    for (const auto& c : cases) {
        ItemTextEditor editor;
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
    QPalette palette = canvas.palette();
    palette.setColor(QPalette::Window, QColor(10, 200, 30));
    canvas.setPalette(palette);
    canvas.setAutoFillBackground(true);
    auto* editor = new ItemTextEditor(&canvas);
    editor->loadText({run("x")}, {}, 14);
    TextEditorPlacement p = boxAt({150, 100}, {200, 100});
    editor->place(p, VerticalAlignment::top);
    canvas.show();

    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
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
    text->setTextWidth(200);
    const QRectF box = text->boundingRect();
    ASSERT_GT(box.width(), 100);

    QImage image(int(box.width()) + 4, int(box.height()) + 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(2, 2);
    QStyleOptionGraphicsItem option;
    option.state = QStyle::State_HasFocus | QStyle::State_Selected | QStyle::State_Enabled;
    option.exposedRect = box;
    text->paint(&painter, &option, nullptr);
    painter.end();
    // The one glyph stands in the middle: any ink near the box's edges is a frame.
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h; ++y) {
        EXPECT_EQ(image.pixelColor(2, y), QColor(Qt::white)) << y;
        EXPECT_EQ(image.pixelColor(w - 3, y), QColor(Qt::white)) << y;
    }
    for (int x = 0; x < w / 4; ++x) {
        EXPECT_EQ(image.pixelColor(x, 2), QColor(Qt::white)) << x;
        EXPECT_EQ(image.pixelColor(w - 1 - x, h - 3), QColor(Qt::white)) << x;
    }
}
