/*
 * Renders text layers into images and inspects the pixels, and asks the same layers which lines
 * they show. Together this covers clipping to the bounds, wrapping, truncation with an ellipsis,
 * alignment and run colours. One test counts text layouts to make sure that moving or scaling a
 * layer reuses the layout it has. Glyph shapes depend on the installed fonts, so the checks use
 * measured line heights, ink boxes and loose limits instead of fixed pixel positions.
 */
#include "ui/Canvas/Text/TextLayer.h"

#include "CanvasTestSupport.h"

#include "ui/Canvas/Layers/LayerPainter.h"
#include "ui/Canvas/Text/AttributedText.h"
#include "ui/Canvas/Text/TextLayoutStats.h"
#include "ui/Canvas/Text/TextMeasurement.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace zuvo;

namespace {

const QString longText = QStringLiteral("The quick brown fox jumps over the lazy dog and keeps running far away");

StyledText textOf(const QString& characters, double size = 16)
{
    TextRun r;
    r.text = characters;
    return attributedText(QString(), {r}, false, {}, size);
}

// The white background matters: isInk and the ink box take whatever is darker than white for text.
QImage render(const CanvasLayer& root, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintLayerTree(painter, root);
    return image;
}

// Greys from 250 up count as paper, so the faintest antialiasing at a glyph's edge is not taken
// for ink.
bool isInk(QRgb pixel) { return qGray(pixel) < 250; }

// The box holding every inked pixel (null when there is none).
QRect inkBox(const QImage& image)
{
    // Uniting a null rectangle with a pixel gives that pixel, so the box needs no special first
    // step and stays null without ink.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isInk(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The root holds the layer as a child too, so callers may drop the returned pointer, as the run
// colour test does.
std::shared_ptr<TextLayer> layerIn(CanvasLayer& root, const StyledText& text, QRectF frame)
{
    auto layer = std::make_shared<TextLayer>();
    layer->setFrame(frame);
    layer->setString(text);
    root.addChild(layer);
    return layer;
}

} // namespace

TEST(TextLayer, DrawsInkInsideItsBoundsAndNoneOutside)
{
    for (const bool wrapped : {true, false}) {
        CanvasLayer root;
        root.setFrame(QRectF(0, 0, 300, 200));
        const QRectF frame(40, 30, 120, 45); // too small for the text either way
        auto layer = layerIn(root, textOf(longText + "\n" + longText), frame);
        layer->setWrapped(wrapped);
        const QImage image = render(root, QSize(300, 200));
        const QRect ink = inkBox(image);
        ASSERT_FALSE(ink.isNull()) << wrapped;
        // QRectF(ink) covers whole pixels. The frame ends at x = 160, so ink in column 159 fits,
        // and ink in column 160 would reach 161 and fail.
        EXPECT_TRUE(frame.contains(QRectF(ink))) << wrapped;
    }
}

// Painted in two bands, each clipped to its half as the board cache's bands
// are, the layer draws what it draws in one piece, also where a line's ink
// reaches far out of its box into the other band.
TEST(TextLayer, DrawsTheSamePixelsInBandsAsWhole)
{
    const QString stack = QStringLiteral("a") + QString(60, QChar(0x0301)); // acute accents stacked upwards
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"prose", longText + " " + longText + " " + longText},
        {"marks stacked over the cut", longText + " " + longText + "\n\n" + stack},
    };
    for (const auto& c : cases) {
        CanvasLayer root;
        root.setFrame(QRectF(0, 0, 300, 400));
        auto layer = layerIn(root, textOf(c.text), QRectF(20, 10, 200, 380));
        layer->setWrapped(true);
        const QImage whole = render(root, QSize(300, 400));
        QImage banded(300, 400, QImage::Format_ARGB32_Premultiplied);
        banded.fill(Qt::white);
        // The bands meet at row 60 without overlapping and cover all 400 rows. An overlap would
        // paint antialiased edges twice and make them darker than in the whole image.
        for (const QRect band : {QRect(0, 0, 300, 60), QRect(0, 60, 300, 340)}) {
            QPainter painter(&banded);
            painter.setClipRect(band);
            paintLayerTree(painter, root);
        }
        // Two blank images would be equal as well, so the whole one must show ink for the
        // comparison to mean anything.
        EXPECT_FALSE(inkBox(whole).isNull()) << c.name;
        EXPECT_EQ(canvastest::differingPixels(whole, banded, 0), 0) << c.name;
    }
}

TEST(TextLayer, WrappedTextIsCutAtTheEndOfTheLastLineThatFits)
{
    CanvasLayer root;
    const StyledText text = textOf(longText);
    // One letter in a width of 1000 cannot wrap, so its height is that of one line. The frame is
    // 2.5 such lines high, which leaves room for two whole ones.
    const double lineHeight = wrappedTextHeight(textOf("x"), 1000);
    auto layer = layerIn(root, text, QRectF(0, 0, 150, 2.5 * lineHeight));
    layer->setWrapped(true);
    layer->setTruncationMode(TextLayer::Truncation::end);
    const QStringList lines = layer->visibleLines();
    ASSERT_EQ(lines.size(), 2);
    // The first line is shown unchanged; the ellipsis goes on the last visible line, standing for
    // all the text that follows.
    EXPECT_TRUE(longText.startsWith(lines[0]));
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    // The cut line still fits the width.
    EXPECT_LE(singleLineWidth(textOf(lines[1])), 150);

    // Without truncation the lines that fit are shown as laid out.
    layer->setTruncationMode(TextLayer::Truncation::none);
    const QStringList plain = layer->visibleLines();
    ASSERT_EQ(plain.size(), 2);
    EXPECT_FALSE(plain[1].endsWith(QChar(0x2026)));
    EXPECT_EQ(plain[0], lines[0]);

    // Text that fits entirely is not cut.
    layer->setTruncationMode(TextLayer::Truncation::end);
    layer->setString(textOf("short"));
    EXPECT_EQ(layer->visibleLines(), QStringList{"short"});
}

TEST(TextLayer, UnwrappedTextKeepsOneLinePerParagraphCutAtTheEnd)
{
    CanvasLayer root;
    // The width of 120 is too narrow for the first paragraph but enough for "second", and the
    // height leaves room for both lines.
    auto layer = layerIn(root, textOf(longText + "\nsecond"), QRectF(0, 0, 120, 200));
    layer->setWrapped(false);
    layer->setTruncationMode(TextLayer::Truncation::end);
    const QStringList lines = layer->visibleLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QChar(0x2026)));
    // Without its final ellipsis, the cut line must be an unchanged start of the paragraph.
    EXPECT_TRUE(longText.startsWith(lines[0].chopped(1)));
    EXPECT_EQ(lines[1], "second");
}

TEST(TextLayer, AlignmentPlacesTheLineInTheBounds)
{
    int left[3];
    int right[3];
    const HorizontalAlignment modes[] = {HorizontalAlignment::left, HorizontalAlignment::center,
                                         HorizontalAlignment::right};
    for (int i = 0; i < 3; ++i) {
        CanvasLayer root;
        root.setFrame(QRectF(0, 0, 300, 60));
        auto layer = layerIn(root, textOf("Hi"), QRectF(0, 0, 300, 60));
        layer->setAlignmentMode(modes[i]);
        const QRect ink = inkBox(render(root, QSize(300, 60)));
        ASSERT_FALSE(ink.isNull());
        left[i] = ink.left();
        right[i] = ink.right();
    }
    EXPECT_LT(left[0], 10);
    // The middle of the ink is compared, not an edge, so the width of "Hi" in the current font
    // does not matter. The 3 pixels allow for rounding and for uneven space beside the letters.
    EXPECT_NEAR((left[1] + right[1]) / 2.0, 150, 3);
    EXPECT_GT(right[2], 290);
}

TEST(TextLayer, RunBackgroundsAndColoursAreDrawn)
{
    TextRun r;
    r.text = QStringLiteral("MMMM");
    r.color = RGBA{0, 0, 1, 1};
    r.background = RGBA{1, 0, 0, 1};
    CanvasLayer root;
    root.setFrame(QRectF(0, 0, 200, 60));
    layerIn(root, attributedText(QString(), {r}, false, {}, 30), QRectF(0, 0, 200, 60));
    const QImage image = render(root, QSize(200, 60));
    // The highlight fills the line box behind the glyphs, which are blue.
    int red = 0;
    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Each comparison adds 0 or 1. Blended pixels at the glyph edges match neither colour,
            // so the limits below are well under the area a large "MMMM" covers.
            red += image.pixelColor(x, y) == QColor(Qt::red);
            blue += image.pixelColor(x, y) == QColor(Qt::blue);
        }
    }
    EXPECT_GT(red, 500);
    EXPECT_GT(blue, 50);
}

TEST(TextLayer, MovingOrScalingTheLayerLaysOutNoText)
{
    CanvasLayer root;
    root.setFrame(QRectF(0, 0, 400, 400));
    auto layer = layerIn(root, textOf(longText), QRectF(10, 10, 150, 150));
    layer->setWrapped(true);
    layer->setTruncationMode(TextLayer::Truncation::end);
    // The first render lays the text out, so that the count taken next is a baseline with the
    // layout already in place.
    render(root, QSize(400, 400));

    const auto laidOut = TextLayoutStats::layoutCount();
    for (int step = 0; step < 5; ++step) {
        layer->position += QPointF(7, 3);
        // The scale runs from 1 to 2.2 and the pixel ratio from 2 to 6. Neither may trigger a
        // layout, since the line breaks depend on the text and the bounds.
        layer->localTransform = QTransform::fromScale(1 + step * 0.3, 1 + step * 0.3);
        layer->pixelRatio = 2 + step;
        layer->setString(textOf(longText)); // an equal string keeps the layout
        render(root, QSize(400, 400));
    }
    EXPECT_EQ(TextLayoutStats::layoutCount(), laidOut);

    layer->bounds.setWidth(120); // a new size lays the text out again
    render(root, QSize(400, 400));
    // Only growth is checked, because the number of layouts one change takes is left open.
    EXPECT_GT(TextLayoutStats::layoutCount(), laidOut);
    // A new baseline keeps the layouts of the resize from being counted for the changed string.
    const auto resized = TextLayoutStats::layoutCount();
    layer->setString(textOf("changed"));
    render(root, QSize(400, 400));
    EXPECT_GT(TextLayoutStats::layoutCount(), resized);
}

TEST(TextLayer, AnEmptyOrZeroSizedLayerDrawsNothing)
{
    CanvasLayer root;
    root.setFrame(QRectF(0, 0, 100, 100));
    auto empty = layerIn(root, StyledText{}, QRectF(0, 0, 100, 100));
    // Text without room is the counterpart of room without text. Both layers share one root, so a
    // single render covers the two.
    auto flat = layerIn(root, textOf("text"), QRectF(0, 0, 100, 0));
    EXPECT_TRUE(inkBox(render(root, QSize(100, 100))).isNull());
    EXPECT_TRUE(empty->visibleLines().isEmpty());
    EXPECT_TRUE(flat->visibleLines().isEmpty());
}
