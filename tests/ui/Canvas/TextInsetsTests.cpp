/*
 * Checks how far text is kept from the edges of an item, first as plain numbers from textInsets,
 * then in the two places that use them. ItemLayer has to put its label inside these insets at the
 * current zoom, and textEditorPlacement has to give the editor the same margins. If the two
 * disagreed, text would jump when editing starts.
 */
#include "ui/Canvas/Text/TextInsets.h"

#include "core/Model/RichText/RichText.h"
#include "ui/Canvas/Layers/ItemLayer.h"
#include "ui/Canvas/Scene/ShapePaths.h"
#include "ui/Canvas/Text/TextLayer.h"
#include "ui/Canvas/TextEditing/TextEditorPlacement.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

// The border colour is set even for a width of 0, so tests that need an item without a border
// colour reset it themselves.
ResolvedStyle shapeStyle(ShapeKind shape, double border, double radius = 0)
{
    ResolvedStyle style;
    style.shape = shape;
    style.borderColor = RGBA{0, 0, 0, 1};
    style.borderWidth = border;
    style.cornerRadius = radius;
    return style;
}

TEST(TextInsets, ShapesKeepTheirTextInsideTheBorderAndTheOutline)
{
    struct Case {
        const char* kind;
        ResolvedStyle style;
        TextInsets expected;
    };
    const Size box{200, 100};
    ResolvedStyle borderless = shapeStyle(ShapeKind::rectangle, 5);
    borderless.borderColor.reset(); // a width without a colour draws no border
    // Insets read left, top, right, bottom. A shape's are its border width plus 4, plus what the
    // outline takes. For the diamond in the 200 × 100 box that is 2 + 4 + 200 / 4 = 56 at the
    // sides and 2 + 4 + 100 / 4 = 31 above and below. The cloud takes 15% of each side: 30 + 6 and
    // 15 + 6. The last rows show kinds whose insets ignore the border.
    const Case cases[] = {
        {"shape", shapeStyle(ShapeKind::rectangle, 6), TextInsets::uniform(10)},
        {"shape", borderless, TextInsets::uniform(4)},
        // A 20-point corner cuts 20 × (1 − √½) ≈ 5.86 off each side.
        {"shape", shapeStyle(ShapeKind::roundedRectangle, 2, 20), TextInsets::uniform(6 + 5.857864376269049)},
        {"shape", shapeStyle(ShapeKind::diamond, 2), {56, 31, 56, 31}},
        {"shape", shapeStyle(ShapeKind::triangle, 2), {56, 56, 56, 6}},
        {"shape", shapeStyle(ShapeKind::cloud, 2), {36, 21, 36, 21}},
        {"shape", shapeStyle(ShapeKind::rightArrow, 0), {4, 29, 64, 29}},
        {"grid_text", ResolvedStyle::base(), TextInsets::uniform(4)},
        {"sticker", ResolvedStyle::base(), TextInsets::uniform(10)},
        {"text", shapeStyle(ShapeKind::rectangle, 6), TextInsets{}},
        {"frame", ResolvedStyle::base(), TextInsets{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const TextInsets got = textInsets(itemKindNamed(c.kind), c.style, box);
        EXPECT_NEAR(got.left, c.expected.left, 1e-9);
        EXPECT_NEAR(got.top, c.expected.top, 1e-9);
        EXPECT_NEAR(got.right, c.expected.right, 1e-9);
        EXPECT_NEAR(got.bottom, c.expected.bottom, 1e-9);
    }
}

ItemLayer::Content shapeContent(const ResolvedStyle& style, double width, double height)
{
    ItemLayer::Content content;
    content.item.id = 1;
    content.item.kind = ItemKind::shape;
    content.item.size = ItemSize{width, height};
    const QString html = QStringLiteral("<p>A long line of words that fills the whole shape and more</p>");
    content.item.text = html;
    content.runs = RichText::runs(html);
    // The plain text is joined from the runs, so the two describe the same characters.
    for (const TextRun& run : content.runs)
        content.text += run.text;
    content.layout.size = Size{width, height};
    content.style = style;
    return content;
}

// The label's bounds are in its own coordinates; mapping them gives the box in the item layer's.
// The layer needs a label, so layoutLabel has to run first.
QRectF labelBox(const ItemLayer& layer) { return layer.label->transformToParent().mapRect(layer.label->bounds); }

TEST(TextInsets, TheLabelStaysClearOfABorderAndInsideADiamond)
{
    // A 6-point border at zoom 2: the text box starts 2 × (6 + 4) points in.
    ItemLayer square;
    const auto bordered = shapeContent(shapeStyle(ShapeKind::roundedRectangle, 6), 200, 100);
    // The sizes passed here are already zoomed: 200 × 100 at zoom 2 is 400 × 200.
    square.updateBody(bordered, 400, 200, 2);
    square.layoutLabel(bordered, 400, 200, 2, 1);
    const QRectF box = labelBox(square);
    EXPECT_NEAR(box.left(), 20, 1e-9);
    EXPECT_NEAR(box.right(), 380, 1e-9);
    // The label may be lower than the space it is given, so its top and bottom are only kept
    // within 20 and 180, while left and right must match exactly.
    EXPECT_GE(box.top(), 20 - 1e-9);
    EXPECT_LE(box.bottom(), 180 + 1e-9);

    // Every corner of a diamond's text box lies inside the diamond.
    ItemLayer diamond;
    // By the rule above the inset is 1 + 4 + 200 / 4 = 55. The corner (55, 55) is 45 + 45 = 90
    // from the centre, counted along both axes, and the outline lies at 100.
    const auto pointed = shapeContent(shapeStyle(ShapeKind::diamond, 1), 200, 200);
    diamond.updateBody(pointed, 200, 200, 1);
    diamond.layoutLabel(pointed, 200, 200, 1, 1);
    const QRectF text = labelBox(diamond);
    const QPainterPath outline = shapePath(ShapeKind::diamond, QRectF(0, 0, 200, 200), 0);
    for (const QPointF corner : {text.topLeft(), text.topRight(), text.bottomLeft(), text.bottomRight()})
        EXPECT_TRUE(outline.contains(corner)) << corner.x() << "," << corner.y();
}

TEST(TextInsets, TheEditorInsetsTheTextAsTheCanvasDrawsIt)
{
    ItemLayout layout;
    layout.center = {100, 50};
    layout.size = {300, 150}; // 200 × 100 at scale 1.5
    layout.scale = 1.5;
    const ResolvedStyle style = shapeStyle(ShapeKind::diamond, 2);
    const TextEditorPlacement p = textEditorPlacement(ItemKind::shape, layout, Viewport{{0, 0}, 2}, 20, &style);
    // The insets are worked out for the unscaled 200 × 100 and then multiplied by item scale times
    // zoom, 1.5 × 2 = 3, which turns 56 and 31 into 168 and 93.
    const TextInsets drawn = textInsets(ItemKind::shape, style, Size{200, 100}).scaled(3);
    EXPECT_EQ(p.margins, drawn);
    EXPECT_DOUBLE_EQ(p.inset, 0);

    const TextEditorPlacement sticker = textEditorPlacement(ItemKind::sticker, layout, Viewport{{0, 0}, 2}, 20, &style);
    // A sticker uses the single inset instead of margins: its 10 times the same 3. The margins
    // stay zero, so the distance is not applied twice.
    EXPECT_DOUBLE_EQ(sticker.inset, 30);
    EXPECT_EQ(sticker.margins, TextInsets{});
}

} // namespace
} // namespace zuvo
