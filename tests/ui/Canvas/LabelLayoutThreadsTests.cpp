// A render pass lays its item labels out on the canvas's worker threads; what
// they lay out is what the main thread lays out alone for the same content:
// the same lines, the same place and scale, the same pixels.
#include "ui/Canvas/Layers/ItemLayer.h"

#include "core/Document/BoardDocument.h"
#include "support/BoardBuilders.h"
#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/Text/StickyFitCache.h"
#include "ui/Canvas/Text/TextLayer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace zuvo {
namespace {

QString styleRuns(int pairs)
{
    QString html = QStringLiteral("<p>");
    for (int i = 0; i < pairs; ++i)
        html += QStringLiteral("<strong>bold </strong><em>italic </em><u>under</u> <span style=\"color:#c03030\">red "
                               "</span><s>struck</s> ");
    return html + QStringLiteral("</p>");
}

// Texts of every sort a label draws: plain, styled, several paragraphs,
// scripts drawn by fallback fonts, a word longer than its box, text cut off.
const QString texts[] = {
    QStringLiteral("<p>Plan the launch review</p>"),
    styleRuns(2),
    styleRuns(400),
    QStringLiteral("<p>First line</p><p><strong>Second</strong> line</p><p>Third</p>"),
    QStringLiteral("<p>日本語のテキスト and 한국어 😀 mixed</p>"),
    QStringLiteral("<p>") + QString(3000, QLatin1Char('w')) + QStringLiteral("</p>"),
    QStringLiteral("<p><span style=\"background-color:#ffee00\">marked</span> and <a "
                   "href=\"https://example.com\">linked</a></p>"),
};

QImage drawn(const TextLayer& label)
{
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(label.position);
    painter.setTransform(label.localTransform, true);
    label.drawContent(painter);
    return image;
}

TEST(LabelLayoutThreads, LabelsLaidOutInAPassAreThoseOfTheMainThreadAlone)
{
    Board board;
    std::int64_t id = 1;
    const QString kinds[] = {QStringLiteral("sticker"), QStringLiteral("shape"), QStringLiteral("text"),
                             QStringLiteral("frame")};
    for (const QString& kind : kinds) {
        for (const QString& text : texts) {
            const double x = double(id % 8) * 260;
            const double y = double(id / 8) * 260;
            BoardItem item = test::canvasItem(id++, kind, x, y, 199, 228);
            item.text = text;
            board.items.push_back(std::move(item));
        }
    }
    ASSERT_GE(board.items.size(), 16u); // enough for the pass to share its labels out
    BoardDocument document(board, std::nullopt, BoardDocument::Writer{});
    BoardCanvasView view;
    view.resize(1200, 800);
    view.load(&document, {});
    view.setViewport({{-20, -40}, 0.6});
    view.render();

    StickyFitCache fits = view.renderer().stickyFits();
    int shown = 0;
    for (const auto& [itemId, layer] : view.renderer().itemLayers()) {
        SCOPED_TRACE(itemId);
        const ItemLayer::RenderedInputs& r = layer->rendered;
        const ItemLayer::BoardScale scale{view.viewport().zoom / r.zoom};
        ItemLayer alone;
        alone.stickyFits = &fits;
        alone.updateBody(layer->content, r.width, r.height, r.zoom, r.backingScale, scale);
        alone.layoutLabel(layer->content, r.width, r.height, r.zoom, r.backingScale, scale);
        const TextLayer& pass = *layer->label;
        const TextLayer& main = *alone.label;
        ASSERT_EQ(pass.hidden, main.hidden);
        if (main.hidden)
            continue;
        ++shown;
        EXPECT_EQ(pass.bounds, main.bounds);
        EXPECT_EQ(pass.position, main.position);
        EXPECT_EQ(pass.localTransform, main.localTransform);
        EXPECT_EQ(pass.pixelRatio, main.pixelRatio);
        EXPECT_EQ(pass.string(), main.string());
        EXPECT_EQ(pass.visibleLines(), main.visibleLines());
        EXPECT_TRUE(drawn(pass) == drawn(main));
    }
    EXPECT_EQ(shown, int(board.items.size()));
}

} // namespace
} // namespace zuvo
