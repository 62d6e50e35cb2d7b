// Costly text too small to read shows the bars of its lines: where they lie
// in the box, that such a label lays nothing out, and that the zoom that
// makes it legible shows its glyphs.
#include "ItemLayerContent.h"

#include "ui/Canvas/Layers/ItemLayer.h"
#include "ui/Canvas/Layers/LayerPainter.h"
#include "ui/Canvas/Text/StickyTextFit.h"
#include "ui/Canvas/Text/TextBars.h"
#include "ui/Canvas/Text/TextBarsLayer.h"
#include "ui/Canvas/Text/TextLayer.h"
#include "ui/Canvas/Text/TextLayoutStats.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace zuvo {
namespace {

using test::contentOf;

// A line 10 points high whose ink band is the 4 points above its baseline
// at 8; a character 2 points wide.
constexpr TextBarMetrics metrics{10, 8, 4, 2};

struct Bars {
    const char* name;
    QString text;
    double width, height;
    HorizontalAlignment alignment;
    int lines;
    std::vector<QRectF> bars;
};

TEST(TextBars, EachLineOfTheTextIsABarAlongItsInkBand)
{
    const QString forty(40, u'a'); // 80 points
    const Bars cases[] = {
        {"nothing", QString(), 100, 100, HorizontalAlignment::left, 0, {}},
        {"a short line", QStringLiteral("abcde"), 100, 100, HorizontalAlignment::left, 1, {{0, 4, 10, 4}}},
        {"centred", QStringLiteral("abcde"), 100, 100, HorizontalAlignment::center, 1, {{45, 4, 10, 4}}},
        {"to the right", QStringLiteral("abcde"), 100, 100, HorizontalAlignment::right, 1, {{90, 4, 10, 4}}},
        {"wrapped, the rest on its last line",
         forty,
         30,
         100,
         HorizontalAlignment::left,
         3,
         {{0, 4, 30, 4}, {0, 14, 30, 4}, {0, 24, 20, 4}}},
        {"paragraphs, an empty one between",
         QStringLiteral("abc\n\nab"),
         100,
         100,
         HorizontalAlignment::left,
         3,
         {{0, 4, 6, 4}, {0, 24, 4, 4}}},
        {"cut where the box ends", forty, 30, 25, HorizontalAlignment::left, 2, {{0, 4, 30, 4}, {0, 14, 30, 4}}},
        {"a box lower than a line shows one", forty, 30, 4, HorizontalAlignment::left, 1, {{0, 4, 30, 4}}},
    };
    for (const Bars& expected : cases) {
        const TextBars bars = textBars(expected.text, metrics, expected.width, expected.height, expected.alignment);
        EXPECT_EQ(bars.lines, expected.lines) << expected.name;
        EXPECT_EQ(bars.bars, expected.bars) << expected.name;
        EXPECT_EQ(bars.height(metrics), expected.lines * metrics.lineSpacing) << expected.name;
    }
}

TEST(TextBars, AHugeTextCostsTheLinesItsBoxHolds)
{
    const QString word(300000, u'x');
    const TextBars bars = textBars(word, metrics, 100, 1000, HorizontalAlignment::left);
    EXPECT_EQ(bars.lines, 100);
    EXPECT_EQ(bars.bars.size(), 100u);
    // Nothing at all for a font with no size.
    EXPECT_TRUE(textBars(word, TextBarMetrics{}, 100, 1000, HorizontalAlignment::left).bars.empty());
}

QString styledRuns(int count)
{
    QString html = QStringLiteral("<p>");
    for (int i = 0; i < count; ++i)
        html += i % 2 ? QStringLiteral("<em>italic </em>") : QStringLiteral("<strong>bold </strong>");
    return html + QStringLiteral("</p>");
}

struct Costly {
    const char* name;
    QString kind;
    double width, height;
    QString html;
    double barredZoom; // text 3 to 6 pixels high
    double legibleZoom;
};

std::vector<Costly> costlyTexts()
{
    // A note's costly text is fitted down to 6 points; a shape's is at 14.
    return {
        {"a note of 400 style runs", QStringLiteral("sticker"), 199, 228, styledRuns(400), 0.8, 1.0},
        {"a shape of 40 style runs", QStringLiteral("shape"), 300, 200, styledRuns(40), 0.3, 0.45},
        {"a text item of 3,000 letters", QStringLiteral("text"), 300, 40,
         QStringLiteral("<p>") + QString(3000, u'w') + QStringLiteral("</p>"), 0.3, 0.45},
    };
}

TEST(TextBars, CostlyTextTooSmallToReadShowsBarsAndLaysNothingOut)
{
    for (const Costly& costly : costlyTexts()) {
        const auto content = contentOf(costly.kind, costly.width, costly.height, costly.html);
        ASSERT_TRUE(ItemLayer::textIsCostly(content)) << costly.name;
        ItemLayer layer; // with no fit cache: a note fits its text itself, and only that lays lines out
        const auto before = TextLayoutStats::lineCount();
        StickyTextFit::fitFontSize({content.layout, content.style, content.text, content.runs});
        const auto fitting = costly.kind == u"sticker" ? TextLayoutStats::lineCount() - before : 0;
        const auto lines = TextLayoutStats::lineCount();
        layer.updateBody(content, costly.width, costly.height, costly.barredZoom, 1);
        layer.layoutLabel(content, costly.width, costly.height, costly.barredZoom, 1);
        EXPECT_EQ(TextLayoutStats::lineCount() - lines, fitting) << costly.name;
        EXPECT_TRUE(layer.showsTextBars()) << costly.name;
        EXPECT_TRUE(layer.label->hidden) << costly.name;
        EXPECT_TRUE(layer.waitsToBeLegible()) << costly.name; // so that its text is laid out ahead
        ASSERT_TRUE(layer.textBars) << costly.name;
        EXPECT_FALSE(layer.textBars->hidden) << costly.name;
        ASSERT_FALSE(layer.textBars->bars.empty()) << costly.name;
        for (const QRectF& bar : layer.textBars->bars)
            EXPECT_TRUE(layer.textBars->bounds.contains(bar) || bar.top() < layer.textBars->bounds.bottom())
                << costly.name;
        // Where the zoom makes it legible, its glyphs show.
        EXPECT_FALSE(layer.keepsItsLookAt(costly.legibleZoom / costly.barredZoom)) << costly.name;
        layer.layoutLabel(content, costly.width, costly.height, costly.legibleZoom, 1);
        EXPECT_GT(TextLayoutStats::lineCount(), lines) << costly.name;
        EXPECT_FALSE(layer.showsTextBars()) << costly.name;
        EXPECT_TRUE(layer.textBars->hidden) << costly.name;
        EXPECT_FALSE(layer.label->hidden) << costly.name;
        EXPECT_FALSE(layer.label->visibleLines().isEmpty()) << costly.name;
        // A zoom back out shows the bars again, the text laid out kept.
        layer.layoutLabel(content, costly.width, costly.height, costly.barredZoom, 1);
        EXPECT_TRUE(layer.showsTextBars()) << costly.name;
        EXPECT_TRUE(layer.label->hidden) << costly.name;
        EXPECT_TRUE(layer.textKey.has_value()) << costly.name;
    }
}

TEST(TextBars, OrdinaryTextAsSmallIsLaidOut)
{
    const auto content = contentOf(QStringLiteral("shape"), 300, 200, QStringLiteral("<p>Plan the launch</p>"));
    ASSERT_FALSE(ItemLayer::textIsCostly(content));
    ItemLayer layer;
    layer.updateBody(content, 300, 200, 0.3, 1);
    layer.layoutLabel(content, 300, 200, 0.3, 1);
    EXPECT_FALSE(layer.showsTextBars());
    EXPECT_FALSE(layer.label->hidden);
    EXPECT_EQ(layer.label->visibleLines(), QStringList{QStringLiteral("Plan the launch")});
    EXPECT_TRUE(!layer.textBars || layer.textBars->hidden);
}

// A layer shown scaled down hides its bars once its text is below what is
// ever shown, as it hides a label laid out.
TEST(TextBars, BarsShownScaledDownHideWithTheText)
{
    const Costly costly = costlyTexts().front();
    const auto content = contentOf(costly.kind, costly.width, costly.height, costly.html);
    ItemLayer layer;
    const ItemLayer::BoardScale board{1};
    layer.updateBody(content, costly.width, costly.height, costly.barredZoom, 1, board);
    layer.layoutLabel(content, costly.width, costly.height, costly.barredZoom, 1, board);
    ASSERT_TRUE(layer.showsTextBars());
    EXPECT_TRUE(layer.setShown(0.5)); // 2.4 pixels
    EXPECT_TRUE(layer.textBars->hidden);
    EXPECT_TRUE(layer.label->hidden);
    EXPECT_TRUE(layer.setShown(1));
    EXPECT_FALSE(layer.textBars->hidden);
    EXPECT_TRUE(layer.label->hidden);
}

// The bars are drawn in the text's colour, inside the note's text box.
TEST(TextBars, BarsAreDrawnInTheTextBox)
{
    const Costly costly = costlyTexts().front();
    const auto content = contentOf(costly.kind, costly.width, costly.height, costly.html);
    ItemLayer layer;
    const double zoom = costly.barredZoom;
    layer.bounds = QRectF(0, 0, costly.width * zoom, costly.height * zoom);
    layer.position = layer.bounds.center();
    layer.updateBody(content, layer.bounds.width(), layer.bounds.height(), zoom, 1);
    layer.layoutLabel(content, layer.bounds.width(), layer.bounds.height(), zoom, 1);
    ASSERT_TRUE(layer.showsTextBars());
    QImage image(layer.bounds.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintLayerTree(painter, layer);
    }
    const QRectF box =
        layer.textBars->localTransform.mapRect(layer.textBars->bounds).translated(layer.textBars->position);
    int inked = 0;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The note's yellow has its blue low; the bars darken its red too.
            const bool ink = pixel.red() < 200;
            if (!ink)
                continue;
            ++inked;
            if (!box.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5)))
                ++outside;
        }
    }
    EXPECT_GT(inked, int(box.width() * box.height() / 8));
    EXPECT_EQ(outside, 0);
}

} // namespace
} // namespace zuvo
