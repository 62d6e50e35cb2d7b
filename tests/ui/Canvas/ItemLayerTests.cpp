/*
 * Checks how ItemLayer turns an item's Content into label, body, picture, shadow and loading
 * state. Most tests build a Content with contentOf, pass it through renderAt and read the layer's
 * fields; one also paints the layer into an image and reads pixels. A layer keeps state between
 * passes, so rendering the same one again shows what is reused, rebuilt or reset. contentOf
 * resolves the style once: a test that edits item.style must resolve again, while one that edits
 * content.style sets the final values directly. The layout, outline and path counters are static,
 * so tests compare them with a reading taken beforehand.
 */
#include "ui/Canvas/Layers/ItemLayer.h"
#include "ItemLayerContent.h"

#include "core/Model/RichText/RichText.h"
#include "ui/Canvas/Kanban/KanbanContentLayer.h"
#include "core/Import/Kanban/KanbanContent.h"
#include "ui/Canvas/Layers/DownloadProgressLayer.h"
#include "ui/Canvas/Layers/LayerPainter.h"
#include "ui/Canvas/Layers/ShapeOutlineCache.h"
#include "ui/Canvas/Scene/ShapePaths.h"
#include "ui/Canvas/Text/StickyTextFit.h"
#include "ui/Canvas/Text/TextInsets.h"
#include "ui/Canvas/Text/TextLayer.h"
#include "ui/Canvas/Text/TextLayoutStats.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace zuvo {
namespace {

using test::contentOf;

// Body, label and loading as the render pass runs them, at a zoom.
void renderAt(ItemLayer& layer, const ItemLayer::Content& content, double zoom, double backingScale = 2)
{
    // The three calls share one zoomed size; the label also gets the zoom itself, because it is
    // laid out in unzoomed text points and scaled by its transform.
    const double w = content.layout.size.width * zoom;
    const double h = content.layout.size.height * zoom;
    layer.updateBody(content, w, h, zoom, backingScale);
    layer.layoutLabel(content, w, h, zoom, backingScale);
    layer.updateLoading(content, w, h);
}

// The label's box in the item layer's coordinates.
QRectF labelFrame(const ItemLayer& layer) { return layer.label->transformToParent().mapRect(layer.label->bounds); }

// QImage leaves new pixels uninitialised, hence the fill. The colour is never checked: callers
// care that an image is present and, for cropping, about its proportions.
QImage picture(int width = 40, int height = 30)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// Visibility follows content.text, not the runs: the runs still hold "Hi" here, yet the label must
// hide.
TEST(ItemLayerLabel, EmptyTextHidesTheLabelWhateverTheRunsHold)
{
    ItemLayer layer;
    ItemLayer::Content content = contentOf(QStringLiteral("shape"), 100, 50, QStringLiteral("<p>Hi</p>"));
    content.text.clear();
    renderAt(layer, content, 1);
    EXPECT_TRUE(layer.label->hidden);
}

TEST(ItemLayerLabel, StickerTextIsInsetAndTinyNotesStillLayOut)
{
    ItemLayer layer;
    const auto note = contentOf(QStringLiteral("sticker"), 200, 200, QStringLiteral("<p>Plan</p>"));
    renderAt(layer, note, 2);
    const QRectF frame = labelFrame(layer);
    EXPECT_DOUBLE_EQ(frame.left(), 20); // 10 text points at zoom 2
    // Bounds stay in text points while labelFrame includes the zoom: 200 less 10 on each side is
    // 180, although the label covers 360 on screen.
    EXPECT_DOUBLE_EQ(layer.label->bounds.width(), 180);

    ItemLayer tiny;
    // The insets take 20 of the 21 points, leaving a box 1 point wide. The label must still be
    // laid out in it, with its height cut to the same 1 point.
    const auto small = contentOf(QStringLiteral("sticker"), 21, 21, QStringLiteral("<p>Plan</p>"));
    renderAt(tiny, small, 1);
    EXPECT_FALSE(tiny.label->hidden);
    EXPECT_DOUBLE_EQ(tiny.label->bounds.width(), 1);
    EXPECT_LE(tiny.label->bounds.height(), 1);
}

// At zoom 1 a frame 60 wide gets 14 × 60 / 120 = 7 points, and one 240 wide stays at the full 14
// rather than growing to 28.
TEST(ItemLayerLabel, FrameTitlesAreFourteenPointsScaledDownBelow120Wide)
{
    struct Case {
        double width;
        double screenPoints;
    };
    for (const Case c : {Case{60, 7}, Case{240, 14}}) {
        ItemLayer layer;
        const auto frame = contentOf(QStringLiteral("frame"), c.width, 100,
                                     QStringLiteral("<p>Roadmap and more words</p>"));
        renderAt(layer, frame, 1);
        // The title is laid out at the style's font size and shrunk by the label's transform, so
        // the size seen on screen is the product of the two. Checking the product keeps the test
        // independent of the style's default size.
        const double s = layer.label->localTransform.m11();
        EXPECT_DOUBLE_EQ(s * frame.style.fontSize, c.screenPoints) << c.width;
        EXPECT_FALSE(layer.label->wrapped());
        EXPECT_EQ(layer.label->alignmentMode(), HorizontalAlignment::left);
        EXPECT_EQ(layer.label->truncationMode(), TextLayer::Truncation::end);
        EXPECT_NEAR(labelFrame(layer).bottom(), 0, 1e-9); // resting on the top edge, outside
        // The height is that of a single line at 1.6 times the font size, before the transform, so
        // it is the same for both widths.
        EXPECT_DOUBLE_EQ(layer.textHeight, frame.style.fontSize * 1.6);
    }
}

// Both kinds get the same long text in a 60 × 20 box. A text item's label grows to the height of
// its text, while a shape's label stops at the padded box.
TEST(ItemLayerLabel, TextItemsOverflowTheirBoxAndShapesCutTheText)
{
    const QString longText = QStringLiteral("<p>one two three four five six seven eight nine ten eleven twelve</p>");
    ItemLayer text;
    const auto textContent = contentOf(QStringLiteral("text"), 60, 20, longText);
    renderAt(text, textContent, 1);
    EXPECT_GT(text.label->bounds.height(), 20);
    EXPECT_DOUBLE_EQ(text.label->bounds.height(), text.textHeight);

    ItemLayer shape;
    const auto shapeContent = contentOf(QStringLiteral("shape"), 60, 20, longText);
    renderAt(shape, shapeContent, 1);
    // The shape's text keeps its padding from the edges.
    EXPECT_DOUBLE_EQ(shape.label->bounds.height(), 20 - 2 * shapeTextPadding);
    // textHeight keeps the full height of the laid-out text even where the label is cut, so the
    // two values differ for an overflowing shape.
    EXPECT_GT(shape.textHeight, 20);
}

TEST(ItemLayerLabel, VerticalAlignmentPlacesTheTextInTheBox)
{
    // The second value is a code, not a position: 0 stands for the top, -1 for the bottom and -0.5
    // for the middle. It is turned into a coordinate below, once the label's height is known.
    for (const auto& [letter, expectedTop] : {std::pair{"t", 0.0}, {"b", -1.0}, {"m", -0.5}}) {
        ItemLayer layer;
        auto content = contentOf(QStringLiteral("shape"), 200, 100, QStringLiteral("<p>Hi</p>"));
        content.item.style = JSONObject{{"tav", letter}};
        // contentOf resolved the style before "tav" was set, so without this second resolve the
        // layer would still see the old alignment.
        content.style = ResolvedStyle::resolve(content.item, nullptr);
        renderAt(layer, content, 1);
        const double t = layer.label->bounds.height();
        const double top = labelFrame(layer).top();
        // Within the shape's padding from the top and bottom edges.
        const double pad = shapeTextPadding;
        // The middle case needs no padding term, since equal padding above and below cancels out:
        // a label 20 high starts at (100 - 20) / 2 = 40. At the bottom the padding is subtracted
        // along with the label's height.
        const double expected = expectedTop < 0 ? (expectedTop == -1 ? 100 - pad - t : (100 - t) / 2) : pad;
        EXPECT_NEAR(top, expected, 1e-9) << letter;
    }
}

// The label's pixel ratio is zoom times backing scale, raised to 1 for this small text and limited
// so that the backing store is at most 8192 pixels wide.
TEST(ItemLayerLabel, ContentsScaleRoundsSmallTextUpAndCapsTheBackingStore)
{
    ItemLayer layer;
    const auto shape = contentOf(QStringLiteral("shape"), 100, 50, QStringLiteral("<p>Hi</p>"));
    renderAt(layer, shape, 0.3, 2); // 14 × 0.3 = 4.2 points: 0.6 becomes 1
    EXPECT_DOUBLE_EQ(layer.label->pixelRatio, 1);
    renderAt(layer, shape, 1, 2);
    EXPECT_DOUBLE_EQ(layer.label->pixelRatio, 2);

    ItemLayer wide;
    const auto big = contentOf(QStringLiteral("text"), 8000, 50, QStringLiteral("<p>Hi</p>"));
    // Zoom 10 on a backing scale of 2 asks for a ratio of 20, which would be 160000 pixels for a
    // label 8000 wide. The cap brings it down to 8192 / 8000 = 1.024.
    renderAt(wide, big, 10, 2);
    EXPECT_DOUBLE_EQ(wide.label->pixelRatio, 8192.0 / 8000);
}

TEST(ItemLayerLabel, StickerTextTakesTheFittedSize)
{
    ItemLayer layer;
    const auto note = contentOf(QStringLiteral("sticker"), 200, 200, QStringLiteral("<p>Plan</p>"));
    renderAt(layer, note, 1);
    // The expected size comes from calling the fitter directly with the same layout, style, text
    // and runs. It is compared exactly, because the layer has to use that result unrounded, both
    // in textPoints and in the font of the label's string.
    const double fitted = StickyTextFit::fitFontSize({note.layout, note.style, note.text, note.runs});
    EXPECT_EQ(layer.textPoints, fitted);
    EXPECT_EQ(layer.label->string().formats.first().format.font().pointSizeF(), fitted);
}

// A layout is reused as long as the text key is unchanged. Zoom must therefore stay out of the key
// for this note, or each zoom step would lay the text out again.
TEST(ItemLayerLabel, UnchangedContentAndSizeLayNothingOutAgain)
{
    ItemLayer layer;
    const auto note = contentOf(QStringLiteral("sticker"), 200, 200, QStringLiteral("<p>Plan the launch</p>"));
    renderAt(layer, note, 1);
    const auto layouts = TextLayoutStats::layoutCount();
    const auto key = layer.textKey;
    renderAt(layer, note, 1);
    renderAt(layer, note, 2.5); // zooming scales the label: same box in text points
    EXPECT_EQ(TextLayoutStats::layoutCount(), layouts);
    EXPECT_EQ(layer.textKey, key);

    // Only the runs and the plain text change; item.text keeps the old HTML. The new layout has to
    // be triggered by those two fields, and they are edited together so that they agree, as
    // contentOf leaves them.
    auto edited = note;
    edited.runs = RichText::runs(QStringLiteral("<p>Plan the release</p>"));
    edited.text = QStringLiteral("Plan the release");
    renderAt(layer, edited, 1);
    EXPECT_GT(TextLayoutStats::layoutCount(), layouts);
}

// Legibility is judged in device pixels: font size × zoom × backing scale. The cases sit on both
// sides of the limit, 2.8 pixels hidden and 3.08 shown.
TEST(ItemLayerLabel, TextTooSmallToReadIsNeitherLaidOutNorShown)
{
    ItemLayer layer;
    const auto shape = contentOf(QStringLiteral("shape"), 200, 100, QStringLiteral("<p>Quarterly plan</p>"));
    const auto layouts = TextLayoutStats::layoutCount();
    // 14 points at zoom 0.1 on a backing scale of 2: 2.8 pixels.
    renderAt(layer, shape, 0.1, 2);
    EXPECT_TRUE(layer.label->hidden);
    // The key stays unset when layout is skipped, so the later pass at a readable zoom cannot
    // mistake the text for already laid out.
    EXPECT_FALSE(layer.textKey.has_value());
    EXPECT_EQ(TextLayoutStats::layoutCount(), layouts);

    renderAt(layer, shape, 0.11, 2); // 3.08 pixels: readable enough
    EXPECT_FALSE(layer.label->hidden);
    EXPECT_TRUE(layer.textKey.has_value());

    // A self-sizing note may grow its text up to 64 points, so it is laid out
    // as long as that size would be readable.
    ItemLayer note;
    const auto sticker = contentOf(QStringLiteral("sticker"), 200, 200, QStringLiteral("<p>Go</p>"));
    renderAt(note, sticker, 0.03, 2); // 64 × 0.03 × 2 = 3.84 pixels
    EXPECT_FALSE(note.label->hidden);
    renderAt(note, sticker, 0.02, 2); // 2.56 pixels
    EXPECT_TRUE(note.label->hidden);

    // A note whose long text is fitted far below 64 points is as unreadable there.
    ItemLayer crowded;
    const auto wordy = contentOf(QStringLiteral("sticker"), 200, 200,
                                 QStringLiteral("<p>%1</p>").arg(QStringLiteral("word ").repeated(60)));
    // This note passes the first check, as 64 × 0.03 × 2 = 3.84 pixels, and so it is laid out.
    // Only then is the fitted size known, and a second check against it hides the label. That is
    // why textPoints is set here although nothing is shown.
    renderAt(crowded, wordy, 0.03, 2);
    EXPECT_LT(crowded.textPoints * 0.03 * 2, ItemLayer::minimumLegiblePixels);
    EXPECT_TRUE(crowded.label->hidden);
    // Hiding is decided anew in each pass: at zoom 1 the same layer shows its label again.
    renderAt(crowded, wordy, 1, 2);
    EXPECT_FALSE(crowded.label->hidden);
}

TEST(ItemLayerBody, CornerRadiusIsCappedAtHalfTheShorterSide)
{
    ItemLayer layer;
    auto shape = contentOf(QStringLiteral("shape"), 100, 40, {});
    // The style is changed after contentOf has resolved it, so this radius reaches the layer as it
    // stands. The shorter side is 40, which caps the radius at 20.
    shape.style.cornerRadius = 500;
    renderAt(layer, shape, 1);
    EXPECT_EQ(layer.shape->path, shapePath(ShapeKind::rectangle, QRectF(0, 0, 100, 40), 20));
}

// Tiny filled shapes skip their outline to save work, which would be invisible at that size. Both
// the pixel size and the presence of a fill decide.
TEST(ItemLayerBody, AFilledBodyAFewPixelsAcrossIsItsBox)
{
    ItemLayer layer;
    auto ellipse = contentOf(QStringLiteral("shape"), 300, 200, {});
    ellipse.style.shape = ShapeKind::ellipse;
    ellipse.style.fill = RGBA{1, 0, 0, 1};
    // 3 × 2 points on a backing scale of 2: 6 pixels across, drawn as its box,
    // so no outline is built.
    const auto builds = ShapeOutlineCache::buildCount();
    renderAt(layer, ellipse, 0.01, 2);
    QPainterPath box;
    box.addRect(QRectF(0, 0, 3, 2));
    EXPECT_EQ(layer.shape->path, box);
    EXPECT_EQ(ShapeOutlineCache::buildCount(), builds);

    // 8 pixels across, or without a fill (only its edge is drawn): its outline.
    renderAt(layer, ellipse, 1.0 / 75, 2);
    // 300 / 75 is 4 points, or 8 pixels at a backing scale of 2. Comparing element counts is
    // enough to tell an ellipse's curves from the box's straight edges.
    EXPECT_NE(layer.shape->path.elementCount(), box.elementCount());
    ItemLayer edge;
    // With no fill the stroke is all there is to see, so the outline is built even at the 6 pixels
    // that gave a box above.
    ellipse.style.fill.reset();
    renderAt(edge, ellipse, 0.01, 2);
    EXPECT_NE(edge.shape->path.elementCount(), box.elementCount());
}

TEST(ItemLayerBody, OutlinesFollowPlaceholderLoadingAndBorderRules)
{
    ItemLayer placeholder;
    auto content = contentOf(QStringLiteral("image"), 100, 80, {});
    content.isPlaceholder = true;
    content.text = QStringLiteral("image");
    renderAt(placeholder, content, 1);
    EXPECT_DOUBLE_EQ(placeholder.shape->lineWidth, 1);
    EXPECT_EQ(placeholder.shape->dashPattern, (QVector<double>{6, 4}));
    EXPECT_EQ(placeholder.shape->fillColor, QColor::fromRgbF(0.92f, 0.92f, 0.94f, 1.0f));

    // isPlaceholder is still true and the layer is the same one, so the dashed edge from the
    // previous pass has to be taken away once loading starts.
    content.loading = ItemLayer::Loading::decoding();
    renderAt(placeholder, content, 1);
    EXPECT_DOUBLE_EQ(placeholder.shape->lineWidth, 0);

    ItemLayer noColour;
    auto shape = contentOf(QStringLiteral("shape"), 100, 80, {});
    shape.style.borderWidth = 3;
    // A border needs a colour as well as a width: 3 points without a colour must give no stroke
    // and a line width of 0.
    shape.style.borderColor.reset();
    renderAt(noColour, shape, 1);
    EXPECT_FALSE(noColour.shape->strokeColor.has_value());
    EXPECT_DOUBLE_EQ(noColour.shape->lineWidth, 0);

    shape.style.borderColor = RGBA{0, 0, 1, 1};
    shape.style.borderWidth = 0.1;
    renderAt(noColour, shape, 1);
    EXPECT_DOUBLE_EQ(noColour.shape->lineWidth, 0.25); // never thinner than a quarter point
}

// The cloud is made of overlapping ellipses. Stroking that path directly would also draw the arcs
// inside it, so the test reads pixels where such arcs would run as well as on the outer edge.
TEST(ItemLayerBody, TheCloudIsStrokedRoundItsEdgeOnly)
{
    // A 100-point cloud, white with a black 2-point border, drawn at (50, 50).
    ItemLayer layer;
    auto cloud = contentOf(QStringLiteral("shape"), 100, 100, {});
    cloud.style.shape = ShapeKind::cloud;
    cloud.style.fill = RGBA{1, 1, 1, 1};
    cloud.style.borderColor = RGBA{0, 0, 0, 1};
    cloud.style.borderWidth = 2;
    renderAt(layer, cloud, 1);
    // addChild takes a shared pointer, but the layer lives on the stack. The empty deleter keeps
    // the last reference from deleting it.
    auto item = std::shared_ptr<ItemLayer>(&layer, [](ItemLayer*) {});
    CanvasLayer root;
    root.setFrame(QRectF(0, 0, 200, 200));
    item->setFrame(QRectF(50, 50, 100, 100));
    root.addChild(item);
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    // Gray differs from the white fill and from the black border. Its lightness is well above 100,
    // so the check on the right lobe can only pass where the stroke was painted.
    image.fill(QColor(Qt::gray));
    QPainter painter(&image);
    paintLayerTree(painter, root);
    // The painter must be finished before the image is read, and the root then lets go of the
    // stack layer.
    painter.end();
    root.removeAllChildren();

    // Inside the cloud where a lobe crosses the centre ellipse's edge (15, 50)
    // and where two lobes cross (about (80, 22)): fill, no circle drawn there.
    for (const QPoint inside : {QPoint(15, 50), QPoint(50, 15), QPoint(85, 50), QPoint(79, 22), QPoint(50, 50)})
        EXPECT_EQ(image.pixelColor(inside + QPoint(50, 50)), QColor(Qt::white)) << inside.x() << "," << inside.y();
    // The outer edge of the right lobe, at x 113, is stroked.
    EXPECT_LT(image.pixelColor(50 + 113, 100).lightness(), 100);
    // The fill is unchanged: the same area as the nine ellipses filled together.
    EXPECT_EQ(layer.shape->path, cloudPath(QRectF(0, 0, 100, 100)));
}

TEST(ItemLayerBody, OnlyStickersCastAShadow)
{
    ItemLayer note;
    renderAt(note, contentOf(QStringLiteral("sticker"), 100, 100, {}), 2);
    EXPECT_DOUBLE_EQ(note.shadowOpacity, 0.18);
    EXPECT_DOUBLE_EQ(note.shadowRadius, 8);
    EXPECT_EQ(note.shadowOffset, QPointF(0, 4)); // downward on screen

    ItemLayer shape;
    renderAt(shape, contentOf(QStringLiteral("shape"), 100, 100, {}), 2);
    EXPECT_DOUBLE_EQ(shape.shadowOpacity, 0);

    ItemLayer photo;
    // A sticker that holds a picture casts no shadow either, so the kind alone does not decide.
    auto pictured = contentOf(QStringLiteral("sticker"), 100, 100, {});
    pictured.image = picture();
    renderAt(photo, pictured, 2);
    EXPECT_DOUBLE_EQ(photo.shadowOpacity, 0);
}

// One layer goes through three states: a whole picture, a circular crop and a rectangular crop.
// Each pass must therefore replace the fit, contents rectangle and radius of the one before.
TEST(ItemLayerBody, PicturesFillTheBoxOrShowTheirCrop)
{
    ItemLayer layer;
    auto content = contentOf(QStringLiteral("image"), 200, 100, {});
    content.image = picture(400, 300);
    renderAt(layer, content, 1);
    EXPECT_EQ(layer.contentsFit, CanvasLayer::ContentsFit::cover);
    EXPECT_EQ(layer.contentsRect, QRectF(0, 0, 1, 1));
    // Clipping matters with cover: a 400 × 300 picture scaled to a width of 200 is 150 high and
    // would stick out of the 100-high box.
    EXPECT_TRUE(layer.clipToBounds);
    EXPECT_TRUE(layer.shape->path.isEmpty());
    EXPECT_DOUBLE_EQ(layer.cornerRadius, 0);

    // Crop values are in picture pixels and are divided by this resource's size: 100 / 400 = 0.25,
    // 30 / 300 = 0.1, 200 / 400 = 0.5 and 150 / 300 = 0.5.
    content.item.image = ImageResource{QStringLiteral("r"), {}, {}, 400.0, 300.0};
    content.item.source = JSONObject{
        {"crop", JSONObject{{"x", 100}, {"y", 30}, {"width", 200}, {"height", 150}, {"shape", "circle"}}}};
    ASSERT_TRUE(content.item.normalizedCropRect().has_value()) << "crop keys as the model reads them";
    renderAt(layer, content, 1);
    EXPECT_EQ(layer.contentsFit, CanvasLayer::ContentsFit::stretch);
    EXPECT_EQ(layer.contentsRect, QRectF(0.25, 0.1, 0.5, 0.5)); // measured from the top, as drawn
    // A circular crop is rounded by half the shorter side of the box, here 100 / 2.
    EXPECT_DOUBLE_EQ(layer.cornerRadius, 50);

    content.item.source = JSONObject{
        {"crop", JSONObject{{"x", 100}, {"y", 30}, {"width", 200}, {"height", 150}, {"shape", "rect"}}}};
    renderAt(layer, content, 1);
    EXPECT_DOUBLE_EQ(layer.cornerRadius, 0);
}

TEST(ItemLayerBody, FreehandStrokesArePolylinesWithRoundEnds)
{
    ItemLayer layer;
    auto content = contentOf(QStringLiteral("paint"), 100, 50, {});
    content.item.source = JSONObject{
        {"points", JSONArray{JSONObject{{"x", 0}, {"y", 0}}, JSONObject{{"x", 96}, {"y", 46}}}}, {"t", 4}};
    // The layout's own scale multiplies the stroke width on top of the zoom: 4 × 2 × 1.5 = 12.
    content.layout.scale = 1.5;
    renderAt(layer, content, 2);
    // Two points give one move and one line. The path stays open, so it must not be filled.
    EXPECT_EQ(layer.shape->path.elementCount(), 2);
    EXPECT_EQ(layer.shape->lineCap, Qt::RoundCap);
    EXPECT_EQ(layer.shape->lineJoin, Qt::RoundJoin);
    EXPECT_DOUBLE_EQ(layer.shape->lineWidth, 4 * 2 * 1.5);
    EXPECT_FALSE(layer.shape->fillColor.has_value());
    EXPECT_DOUBLE_EQ(layer.shadowOpacity, 0);
}

// renderAt takes no position, so a pan amounts to a second pass with the same content and size,
// which must reuse the path. A new zoom changes the size and costs exactly one build.
TEST(ItemLayerBody, PanningKeepsTheBuiltPath)
{
    ItemLayer layer;
    const auto shape = contentOf(QStringLiteral("shape"), 100, 50, {});
    renderAt(layer, shape, 1);
    const auto builds = ItemLayer::pathBuildCount();
    renderAt(layer, shape, 1);
    EXPECT_EQ(ItemLayer::pathBuildCount(), builds);
    renderAt(layer, shape, 2);
    EXPECT_EQ(ItemLayer::pathBuildCount(), builds + 1);
}

TEST(ItemLayerLoading, TheProgressBarShowsOnlyWhileDownloadingAtTwentyFourPoints)
{
    ItemLayer layer;
    auto content = contentOf(QStringLiteral("image"), 100, 80, {});
    content.isPlaceholder = true;
    content.loading = ItemLayer::Loading::downloading(0.5);
    renderAt(layer, content, 1);
    ASSERT_NE(layer.progressBar, nullptr);
    EXPECT_EQ(layer.progressBar->parentLayer(), &layer);
    EXPECT_DOUBLE_EQ(layer.progressBar->fill->bounds.width(), 0.5 * layer.progressBar->bounds.width());

    // The bar is dropped when it does not apply, not merely hidden, so code using progressBar has
    // to expect null. It is made again once the item is large enough.
    renderAt(layer, content, 0.25); // 25 × 20 points: too small
    EXPECT_EQ(layer.progressBar, nullptr);
    renderAt(layer, content, 1);
    ASSERT_NE(layer.progressBar, nullptr);
    content.loading = ItemLayer::Loading::decoding();
    renderAt(layer, content, 1);
    EXPECT_EQ(layer.progressBar, nullptr);
}

// The fade is counted when a picture follows a loading state on the same layer. The third pass
// shows that an unchanged picture does not start it again.
TEST(ItemLayerLoading, APictureArrivingAfterLoadingFadesInOnce)
{
    auto content = contentOf(QStringLiteral("image"), 100, 80, {});
    auto loading = content;
    loading.isPlaceholder = true;
    auto arrived = content;
    arrived.image = picture();

    for (const auto& state : {ItemLayer::Loading::downloading(0.3), ItemLayer::Loading::decoding()}) {
        ItemLayer layer;
        loading.loading = state;
        renderAt(layer, loading, 1);
        renderAt(layer, arrived, 1);
        renderAt(layer, arrived, 1);
        EXPECT_EQ(layer.imageArrivedFades, 1);
    }
    // This layer never showed a loading state, so its picture appears without a fade.
    ItemLayer shownAtOnce;
    renderAt(shownAtOnce, arrived, 1);
    EXPECT_EQ(shownAtOnce.imageArrivedFades, 0);
}

// Opacity is seconds / 0.25 held between 0 and 1, so 0.0625 gives 0.25. NaN needs its own care,
// since an ordinary clamp would let it through; it has to give 0.
TEST(ItemLayerLoading, TheArrivalFadeRisesEvenlyOverAQuarterSecond)
{
    struct Case {
        double seconds;
        double opacity;
    };
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{0.0625, 0.25}, Case{0.125, 0.5}, Case{0.25, 1}, Case{3, 1},
                         Case{std::nan(""), 0}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_DOUBLE_EQ(ItemLayer::imageArrivedOpacity(c.seconds), c.opacity);
    }
}

TEST(ItemLayerLoading, LoadingValuesCompareByKindAndFraction)
{
    using Loading = ItemLayer::Loading;
    EXPECT_EQ(Loading::decoding(), Loading::decoding());
    EXPECT_EQ(Loading::downloading(0.5), Loading::downloading(0.5));
    EXPECT_FALSE(Loading::downloading(0.5) == Loading::downloading(0.6));
    // The kind counts even when no progress has been made: a download at 0 is not the same as
    // decoding.
    EXPECT_FALSE(Loading::downloading(0) == Loading::decoding());
    const double nan = std::nan("");
    // The fraction is compared as a plain double, and NaN never equals itself.
    EXPECT_FALSE(Loading::downloading(nan) == Loading::downloading(nan));
}

TEST(ItemLayerKanban, AKanbanContentReplacesBodyAndLabel)
{
    ItemLayer layer;
    const auto content = contentOf(QStringLiteral("kanban"), 300, 200, QStringLiteral("<p>Board</p>"));
    renderAt(layer, content, 1);
    EXPECT_FALSE(layer.label->hidden);

    KanbanContent widget;
    KanbanContent::Card card;
    card.title = QStringLiteral("Task");
    widget.columns.push_back({QStringLiteral("To do"), {card}});
    // showKanban runs after an ordinary pass, so it has to clear the label and body path which
    // that pass left behind.
    layer.showKanban(widget, 300, 200, 2);
    EXPECT_TRUE(layer.label->hidden);
    EXPECT_TRUE(layer.shape->path.isEmpty());
    ASSERT_NE(layer.kanbanLayer, nullptr);
    EXPECT_EQ(layer.kanbanLayer->parentLayer(), &layer);
    // Showing the same content at the same size again must keep the existing child layer instead
    // of building a new one.
    const auto kept = layer.kanbanLayer;
    layer.showKanban(widget, 300, 200, 2);
    EXPECT_EQ(layer.kanbanLayer, kept);
}

} // namespace
} // namespace zuvo
