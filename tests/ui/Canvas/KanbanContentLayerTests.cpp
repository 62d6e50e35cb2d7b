/*
 * Checks a layer that draws a kanban widget into a bitmap at its natural size and stretches that
 * drawing to the item's box. update() turns content, box size and backing scale into a layout, a
 * transform and a pixel ratio, and marks the layer when it needs redrawing. Painting then fills
 * the bitmap and raises displayCount(), so the tests call update() first and paint() second. The
 * pixel tests sample the resulting image at places taken from KanbanLayout or worked out from its
 * natural coordinates. The colour tables are checked directly, without painting.
 */
#include "ui/Canvas/Kanban/KanbanContentLayer.h"

#include "ui/Canvas/Layers/LayerPainter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zuvo;
using PillKind = KanbanLayout::PillKind;

namespace {

const QColor kCanvasColor(0, 0, 0); // what shows where the layer draws nothing

KanbanContent::Card card(QString title = QString())
{
    KanbanContent::Card c;
    c.title = std::move(title);
    return c;
}

// The columns differ in colour and the second card has no title, so its frame and face can be
// sampled without text. Natural size is 672 × 146: two columns of 300 with 24 before, between and
// after them.
KanbanContent twoColumns()
{
    KanbanContent w;
    w.columns.push_back({QStringLiteral("A"), {card(QStringLiteral("Hi"))}});
    w.columns.push_back({QStringLiteral("B"), {card()}});
    return w;
}

// Paints a kanban layer sitting at the origin of an item box of the given size.
QImage paint(const std::shared_ptr<KanbanContentLayer>& layer, QSize size)
{
    CanvasLayer root;
    // With the origin in the top-left corner, root coordinates and image pixels coincide.
    root.transformOrigin = QPointF(0, 0);
    root.bounds = QRectF(0, 0, size.width(), size.height());
    root.addChild(layer);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kCanvasColor);
    QPainter painter(&image);
    paintLayerTree(painter, root);
    painter.end();
    // The root lives on the stack, while the layer is shared and may be painted again under
    // another root. It has to be detached before this one goes away; its bitmap stays, which lets
    // a test count redraws over several calls.
    layer->removeFromParent();
    return image;
}

// qRgb() sets alpha to 255, so comparing a pixel with this value unmasked also requires it to be
// opaque.
QRgb rgb(int r, int g, int b) { return qRgb(r, g, b); }

// Looks for one dark pixel by its red value. White (255), the grey chip (217) and the blue frame
// (175) stay above 160 and do not count, but the black canvas does, so the box has to lie on the
// board.
bool hasInk(const QImage& image, const QRect& box)
{
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (qRed(image.pixel(x, y)) < 160)
                return true;
    return false;
}

// Compares colour without alpha, and an empty box counts as a match. The box has to lie inside the
// image, as QImage::pixel() gives no meaningful value outside it.
bool allColor(const QImage& image, const QRect& box, QRgb color)
{
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != (color & 0xffffff))
                return false;
    return true;
}

} // namespace

TEST(KanbanContentLayer, StartsUndrawnAtTheOrigin)
{
    KanbanContentLayer layer;
    EXPECT_EQ(layer.transformOrigin, QPointF(0, 0));
    EXPECT_EQ(layer.position, QPointF(0, 0));
    EXPECT_FALSE(layer.layout());
    EXPECT_EQ(layer.drawnScale(), 0);
    // Until the first update there is no layout to draw, so a new layer must not ask for a redraw.
    // A drawn scale of 0 stands for "not drawn yet".
    EXPECT_FALSE(layer.needsDisplay());
}

TEST(KanbanContentLayer, UpdateStretchesTheNaturalLayoutToTheBox)
{
    KanbanContentLayer layer;
    const KanbanContent widget = twoColumns();
    const Size natural = KanbanLayout::make(widget).size; // 672 × 146
    // The box is 1344 × 73, which gives stretches of 2 and 0.5. Bounds stay at the natural 672 ×
    // 146, and the transform alone carries the stretch.
    layer.update(widget, natural.width * 2, natural.height * 0.5, 2);
    EXPECT_EQ(layer.bounds, QRectF(0, 0, natural.width, natural.height));
    EXPECT_EQ(layer.position, QPointF(0, 0));
    EXPECT_EQ(layer.localTransform, QTransform::fromScale(2, 0.5));
    // The smaller stretch decides, so 2 × 0.5 gives one pixel per natural point, although the
    // width is doubled on screen.
    EXPECT_DOUBLE_EQ(layer.pixelRatio, 2 * 0.5); // backing scale × the smaller stretch
    EXPECT_DOUBLE_EQ(layer.drawnScale(), 1);
    ASSERT_TRUE(layer.layout());
    EXPECT_EQ(*layer.layout(), KanbanLayout::make(widget));
    EXPECT_TRUE(layer.needsDisplay());
    // The frame leaves the local transform out: it stays 672 × 146, while the drawing covers 1344
    // × 73.
    EXPECT_EQ(layer.frame(), QRectF(0, 0, natural.width, natural.height)); // top-left at the item's corner
}

TEST(KanbanContentLayer, BitmapIsCappedAt8192OnItsLongerSide)
{
    KanbanContent wide;
    // Thirty columns of 300, 29 gaps of 24 and two margins of 24 make 9744.
    wide.columns.resize(30); // 9744 points wide
    KanbanContentLayer layer;
    const Size natural = KanbanLayout::make(wide).size;
    layer.update(wide, natural.width * 3, natural.height * 3, 2);
    // Uncapped, the ratio would be 2 × 3 = 6 and the bitmap 58464 pixels wide. The cap brings it
    // down to 8192 / 9744, about 0.84, less than one pixel per point.
    EXPECT_DOUBLE_EQ(layer.pixelRatio, 8192 / natural.width);
}

TEST(KanbanContentLayer, ScaleBandDecidesRedraws)
{
    const KanbanContent widget = twoColumns();
    const Size natural = KanbanLayout::make(widget).size;
    // The drawing at scale 1 is kept while the wanted scale stays near it: 1.25 and 0.7 still
    // reuse it, 1.3 and 0.65 do not. Within the band a zoom just stretches the existing bitmap,
    // which saves a redraw for small steps.
    const struct {
        double zoom;
        bool redraws;
    } cases[] = {{1.2, false}, {1.25, false}, {1.3, true}, {0.75, false}, {0.7, false}, {0.65, true}, {1, false}};
    for (const auto& c : cases) {
        // A new layer per case, since a redraw moves the centre of the band: after 1.3 the next
        // zoom would be measured against 1.3 and not against 1.
        KanbanContentLayer layer;
        layer.update(widget, natural.width, natural.height, 1);
        ASSERT_DOUBLE_EQ(layer.drawnScale(), 1);
        layer.update(widget, natural.width * c.zoom, natural.height * c.zoom, 1);
        // At 1.25 the drawn scale and the pixel ratio both stay 1 while the transform is already
        // 1.25; at 1.3 all three are 1.3.
        EXPECT_DOUBLE_EQ(layer.drawnScale(), c.redraws ? c.zoom : 1) << c.zoom;
        EXPECT_DOUBLE_EQ(layer.pixelRatio, layer.drawnScale()) << c.zoom;
        // The stretch always follows the box, redraw or not.
        EXPECT_EQ(layer.localTransform, QTransform::fromScale(c.zoom, c.zoom)) << c.zoom;
    }
}

TEST(KanbanContentLayer, LayoutChangeRedrawsAtOnce)
{
    auto layer = std::make_shared<KanbanContentLayer>();
    KanbanContent widget = twoColumns();
    const Size natural = KanbanLayout::make(widget).size;
    const QSize box(static_cast<int>(natural.width), static_cast<int>(natural.height));
    layer->update(widget, natural.width, natural.height, 1);
    paint(layer, box);
    paint(layer, box);
    EXPECT_EQ(layer->displayCount(), 1); // painting again reuses the bitmap
    // The same content and box again must not mark the layer, or each refresh of the canvas would
    // draw the bitmap anew.
    layer->update(widget, natural.width, natural.height, 1);
    EXPECT_FALSE(layer->needsDisplay());

    // Box and backing scale stay as they were, so the redraw has to come from comparing layouts
    // and not from the scale band.
    widget.columns[0].cards[0].title = QStringLiteral("Changed");
    layer->update(widget, natural.width, natural.height, 1);
    EXPECT_TRUE(layer->needsDisplay());
    EXPECT_EQ(layer->layout()->columns[0].cards[0].title, "Changed");
    paint(layer, box);
    EXPECT_EQ(layer->displayCount(), 2);
}

TEST(KanbanContentLayer, PaintsBoardChipsAndFramedCards)
{
    auto layer = std::make_shared<KanbanContentLayer>();
    const KanbanContent widget = twoColumns();
    const KanbanLayout layout = KanbanLayout::make(widget);
    layer->update(widget, layout.size.width, layout.size.height, 1);
    const QImage image = paint(layer, QSize(672, 146));

    EXPECT_EQ(image.pixel(200, 10) & 0xffffff, rgb(255, 255, 255) & 0xffffff); // the white board
    // The corner is cut away by the rounding, so the canvas colour shows through.
    EXPECT_EQ(image.pixel(0, 0) & 0xffffff, kCanvasColor.rgb() & 0xffffff);    // its rounded corner

    const Rect chip = layout.columns[0].chipRect;                                      // (24, 30, 56, 28)
    // The chip ends at 24 + 56 = 80, so x = 76 lies in its right padding, and y = 44 is its middle
    // row.
    EXPECT_EQ(image.pixel(static_cast<int>(chip.maxX()) - 4, 44), rgb(217, 217, 217)); // grey chip, past its text
    const Rect blueChip = layout.columns[1].chipRect;
    EXPECT_EQ(image.pixel(static_cast<int>(blueChip.maxX()) - 4, 44), rgb(175, 203, 248));

    const Rect cardRect = layout.columns[0].cards[0].rect;                                  // (24, 72, 300, 50)
    // One pixel inside the left edge at 24, on the middle row of the card (72 + 50 / 2 = 97), away
    // from the rounded corners.
    EXPECT_EQ(image.pixel(25, 97), rgb(217, 217, 217));                                     // left frame
    // The card ends at 72 + 50 = 122, so this is row 119. The frame has to be thick enough at the
    // bottom to reach it.
    EXPECT_EQ(image.pixel(174, static_cast<int>(cardRect.maxY()) - 3), rgb(217, 217, 217)); // bottom frame
    EXPECT_EQ(image.pixel(300, 110), rgb(255, 255, 255));                                   // white face
    EXPECT_TRUE(hasInk(image, QRect(36, 84, 40, 20)));                                      // the title "Hi"
    // The second column starts at 24 + 300 + 24 = 348, so 349 is the counterpart of 25 in the
    // first.
    EXPECT_EQ(image.pixel(349, 97), rgb(175, 203, 248)); // the second column's card is framed in blue
}

TEST(KanbanContentLayer, StretchedPaintingFollowsTheTransform)
{
    auto layer = std::make_shared<KanbanContentLayer>();
    const KanbanContent widget = twoColumns();
    // Width is doubled and height kept, so the smaller stretch is 1 and the bitmap still has 672 ×
    // 146 pixels. The extra width appears when it is painted through the transform.
    layer->update(widget, 672 * 2, 146, 1);
    const QImage image = paint(layer, QSize(672 * 2, 146));
    // The point (76, 44) of the natural layout lands at (152, 44): x is doubled and y is not.
    EXPECT_EQ(image.pixel(2 * 76, 44), rgb(217, 217, 217)); // chip right part, twice as far right
    EXPECT_EQ(image.pixel(2 * 25, 97), rgb(217, 217, 217)); // card frame
    EXPECT_EQ(image.pixel(2 * 300, 110), rgb(255, 255, 255));
}

TEST(KanbanContentLayer, CardCountIsDrawnBesideTheChip)
{
    KanbanContent widget;
    // Twelve cards make the count two digits wide.
    widget.columns.push_back({QStringLiteral("A"), std::vector<KanbanContent::Card>(12, card())});
    auto layer = std::make_shared<KanbanContentLayer>();
    const KanbanLayout layout = KanbanLayout::make(widget);
    layer->update(widget, layout.size.width, layout.size.height, 1);
    const QImage image = paint(layer, QSize(348, static_cast<int>(layout.size.height)));
    const auto& column = layout.columns[0];
    // The chip of "A" ends at 80, so the count starts at 92.
    EXPECT_DOUBLE_EQ(column.countOrigin.x, column.chipRect.maxX() + 12);
    const int x = static_cast<int>(column.countOrigin.x);
    EXPECT_TRUE(hasInk(image, QRect(x, 34, 40, 20)));
    // The count has 40 points of width from its origin; sampling starts at 41, just beyond them.
    EXPECT_TRUE(allColor(image, QRect(x + 41, 30, 100, 28), rgb(255, 255, 255))); // nothing past the box
}

TEST(KanbanContentLayer, TextStaysInsideItsBoxes)
{
    KanbanContent widget;
    // 60 wide letters are estimated at 2 lines but need more: 2 lines show, the rest is cut.
    widget.columns.push_back({QString(10, QLatin1Char('W')), {card(QString(60, QLatin1Char('W')))}});
    auto layer = std::make_shared<KanbanContentLayer>();
    const KanbanLayout layout = KanbanLayout::make(widget);
    layer->update(widget, layout.size.width, layout.size.height, 1);
    const QImage image = paint(layer, QSize(348, static_cast<int>(layout.size.height)));

    const auto& column = layout.columns[0];
    const int chipRight = static_cast<int>(column.chipRect.maxX());
    // The chip title is cut before the chip's right padding and does not spill out.
    EXPECT_TRUE(allColor(image, QRect(chipRight - 8, 37, 7, 14), rgb(217, 217, 217))); // clear of the corners
    // Just outside the chip's right edge the board has to be white, so the ten wide letters may
    // not run past it.
    EXPECT_TRUE(allColor(image, QRect(chipRight + 1, 30, 10, 28), rgb(255, 255, 255)));

    const auto& laid = column.cards[0];
    // The estimate fixes the height of the title box, and the rows sampled below hold for two
    // lines only. They are 20 high and start at 84 and 104.
    ASSERT_EQ(laid.titleLines, 2);
    EXPECT_TRUE(hasInk(image, QRect(36, 84, 276, 20)));
    EXPECT_TRUE(hasInk(image, QRect(36, 104, 276, 20)));
    // Between the title box and the bottom frame the face stays white.
    const int faceBottom = static_cast<int>(laid.rect.maxY()) - 6;
    // A third line would start at row 124, so text that was not cut would leave ink in this band.
    EXPECT_TRUE(allColor(image, QRect(36, 125, 276, faceBottom - 126), rgb(255, 255, 255)));
}

TEST(KanbanContentLayer, DegenerateBoxesDrawNothingAndNeverFail)
{
    const KanbanContent widget = twoColumns();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Covers an empty box, one with no height, NaN and infinite sizes, a good box with a NaN
    // backing scale, and a negative width.
    const struct {
        double w, h, backing;
    } cases[] = {{0, 0, 2}, {100, 0, 2}, {nan, 100, 2}, {inf, inf, 2}, {100, 100, nan}, {-50, 100, 1}};
    for (const auto& c : cases) {
        auto layer = std::make_shared<KanbanContentLayer>();
        layer->update(widget, c.w, c.h, c.backing);
        // Ratio and transform must stay finite even when nothing is drawn, because painting still
        // goes through the layer with these values.
        EXPECT_TRUE(std::isfinite(layer->pixelRatio));
        EXPECT_TRUE(layer->localTransform.isAffine());
        EXPECT_TRUE(std::isfinite(layer->localTransform.m11()) && std::isfinite(layer->localTransform.m22()));
        const QImage image = paint(layer, QSize(40, 40));
        // No bitmap may be drawn at all, so a bad size is caught before it can become an image
        // size.
        EXPECT_EQ(layer->displayCount(), 0) << c.w << " " << c.h << " " << c.backing;
    }
}

TEST(KanbanContentLayer, ColumnPaletteRepeatsAfterSix)
{
    EXPECT_EQ(KanbanContentLayer::columnColors(0).fill, QColor(217, 217, 217));
    EXPECT_EQ(KanbanContentLayer::columnColors(0).ink, QColor(61, 61, 61));
    EXPECT_EQ(KanbanContentLayer::columnColors(5).fill, QColor(214, 201, 245));
    EXPECT_EQ(KanbanContentLayer::columnColors(6), KanbanContentLayer::columnColors(0));
    // The index wraps modulo six: 6 gives 0 and 13 gives 1.
    EXPECT_EQ(KanbanContentLayer::columnColors(13), KanbanContentLayer::columnColors(1));
}

TEST(KanbanContentLayer, PillColours)
{
    // Text and rectangle stay empty because the colours have to follow from the kind alone.
    const auto pill = [](PillKind kind) { return KanbanLayout::Pill{QString(), kind, Rect()}; };
    const auto colors = [&](PillKind kind) { return KanbanContentLayer::pillColors(pill(kind)); };
    const KanbanContentLayer::ColorPair high{QColor(245, 181, 181), QColor(122, 29, 29)};
    const KanbanContentLayer::ColorPair dateColors{QColor(241, 242, 244), QColor(61, 61, 61)};
    EXPECT_EQ(colors(PillKind::priority("High")), high);
    // Priority names match without regard to case. A name that is not known, such as "urgent"
    // below, falls back to the neutral colours of the date pill.
    EXPECT_EQ(colors(PillKind::priority("HIGH")), high);
    EXPECT_EQ(colors(PillKind::priority("medium")).fill, QColor(255, 233, 138));
    EXPECT_EQ(colors(PillKind::priority("Low")).ink, QColor(30, 76, 154));
    EXPECT_EQ(colors(PillKind::priority("urgent")), dateColors);
    EXPECT_EQ(colors(PillKind::date()), dateColors);
    EXPECT_EQ(colors(PillKind::description()).ink, QColor(92, 96, 104));
    EXPECT_EQ(colors(PillKind::tag()), (KanbanContentLayer::ColorPair{QColor(26, 26, 26), QColor(Qt::white)}));
    EXPECT_EQ(colors(PillKind::team()).fill, QColor(221, 214, 250));
}

TEST(KanbanContentLayer, PaintsPillFills)
{
    KanbanContent::Card c = card("t");
    c.hasDescription = true;
    c.tags = {QStringLiteral("x")};
    c.priority = QStringLiteral("HIGH");
    KanbanContent widget;
    widget.columns.push_back({QStringLiteral("A"), {c}});
    auto layer = std::make_shared<KanbanContentLayer>();
    const KanbanLayout layout = KanbanLayout::make(widget);
    layer->update(widget, layout.size.width, layout.size.height, 1);
    const QImage image = paint(layer, QSize(348, static_cast<int>(layout.size.height)));
    const auto& pills = layout.columns[0].cards[0].pills;
    // The card has no team or date, which leaves description, tag and priority, in that order. The
    // assertion stops the test before the pills are indexed.
    ASSERT_EQ(pills.size(), 3u);
    // Sample each pill near its left edge, clear of label and icon.
    const auto at = [&](const KanbanLayout::Pill& p) {
        // Three points in from the left, on the middle row, where the rounded ends do not cut into
        // the fill.
        return image.pixel(static_cast<int>(p.rect.minX()) + 3, static_cast<int>(p.rect.midY()));
    };
    EXPECT_EQ(at(pills[0]), rgb(241, 242, 244));
    EXPECT_EQ(at(pills[1]), rgb(26, 26, 26));
    EXPECT_EQ(at(pills[2]), rgb(245, 181, 181));
    // The description icon's first bar, in the description ink.
    EXPECT_TRUE(hasInk(
        image, QRect(static_cast<int>(pills[0].rect.minX()) + 12, static_cast<int>(pills[0].rect.minY()) + 8, 8, 1)));
}

TEST(KanbanContentLayer, HugeTextsPaintAtTheCappedScale)
{
    // One title is a single unbroken word and the other 50000 short ones, so both ways of breaking
    // lines meet a huge text.
    KanbanContent::Card longWord = card(QString(300000, QLatin1Char('x')));
    longWord.tags = {QString(100000, QLatin1Char('t'))};
    QString words;
    for (int i = 0; i < 50000; ++i)
        words += QStringLiteral("word ");
    KanbanContent widget;
    widget.columns.push_back({QString(100000, QLatin1Char('c')), {longWord, card(words)}});
    const KanbanLayout layout = KanbanLayout::make(widget);
    auto layer = std::make_shared<KanbanContentLayer>();
    layer->update(widget, layout.size.width, layout.size.height, 1); // capped at 8192 pixels tall
    // The box has the natural size, so the image shows the top 200 rows of a far taller drawing.
    const QImage image = paint(layer, QSize(static_cast<int>(layout.size.width), 200));
    EXPECT_EQ(layer->displayCount(), 1);
    // The small allowance covers rounding, as dividing by the height and multiplying by it again
    // may miss 8192 slightly.
    EXPECT_LE(layout.size.height * layer->pixelRatio, 8192 + 1e-6);
    EXPECT_NE(image.pixel(174, 100) & 0xffffff, kCanvasColor.rgb() & 0xffffff); // the shrunken drawing is there
}
