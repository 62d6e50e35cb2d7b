// Layers that are small on screen painted from their flat records, against
// the same layers painted whole: to the pixel, at every size, or not at all.
#include "ui/Canvas/Layers/FlatPainter.h"
#include "ui/Canvas/Layers/ItemLayer.h"
#include "ui/Canvas/Layers/LayerPainter.h"
#include "ui/Canvas/Layers/ShapeLayer.h"
#include "ui/Canvas/Text/TextLayer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace zuvo;

namespace {

constexpr QSize imageSize(64, 48);

// A note-like item 199 × 228 points at the origin: a filled box, a shadow,
// its label hidden (too small to read).
std::shared_ptr<ItemLayer> note()
{
    auto item = std::make_shared<ItemLayer>();
    item->setFrame(QRectF(0, 0, 199, 228));
    item->shape->setFrame(QRectF(0, 0, 199, 228));
    item->shape->path.addRect(QRectF(0, 0, 199, 228));
    item->shape->fillColor = QColor(255, 220, 90);
    item->shadowOpacity = 0.18;
    item->shadowRadius = 4;
    item->shadowOffset = QPointF(0, 2);
    return item;
}

struct Case {
    const char* name;
    std::function<void(ItemLayer&)> change;
    bool flat; // has a record at all
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> all{
        {"note", [](ItemLayer&) {}, true},
        {"bordered, kept on screen",
         [](ItemLayer& item) {
             item.shape->strokeColor = QColor(30, 30, 30);
             item.shape->lineWidth = 2;
             item.shape->onScreen = ShapeLayer::OnScreen{2, 0.25, 1};
         },
         true},
        {"bordered",
         [](ItemLayer& item) {
             item.shape->strokeColor = QColor(30, 30, 30);
             item.shape->lineWidth = 6;
         },
         true},
        {"outline only",
         [](ItemLayer& item) {
             item.shape->fillColor.reset();
             item.shape->strokeColor = QColor(30, 30, 30);
             item.shape->lineWidth = 2;
         },
         true},
        {"clear fill, outline",
         [](ItemLayer& item) {
             item.shape->fillColor = QColor(0, 0, 0, 0);
             item.shape->strokeColor = QColor(30, 30, 30);
             item.shape->lineWidth = 2;
         },
         true},
        {"round, scaled, moved",
         [](ItemLayer& item) {
             item.shape->path = QPainterPath();
             item.shape->path.addEllipse(QRectF(3, 5, 150, 190));
             item.localTransform = QTransform::fromScale(1.5, 1.5);
             item.position += QPointF(17.3, 9.1);
         },
         true},
        {"hidden", [](ItemLayer& item) { item.hidden = true; }, true},
        {"dashed outline",
         [](ItemLayer& item) {
             item.shape->strokeColor = QColor(30, 30, 30);
             item.shape->dashPattern = {6, 4};
         },
         false},
        {"label shown", [](ItemLayer& item) { item.label->hidden = false; }, false},
        {"turned", [](ItemLayer& item) { item.localTransform = QTransform().rotate(30); }, false},
        {"half seen", [](ItemLayer& item) { item.opacity = 0.5; }, false},
        {"shape with a shadow", [](ItemLayer& item) { item.shape->shadowOpacity = 0.3; }, false},
    };
    return all;
}

// The board's transform at `scale` device pixels per point, off the pixel grid.
QTransform board(double scale) { return QTransform::fromScale(scale, scale) * QTransform::fromTranslate(5.37, 3.81); }

QImage blank()
{
    QImage image(imageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(240, 240, 240));
    return image;
}

QImage paintedWhole(const CanvasLayer& layer, const QTransform& transform)
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing); // as the board cache paints
    painter.setTransform(transform);
    paintLayer(painter, layer);
    return image;
}

// The record painted, or nothing where it says the layer must be painted.
std::optional<QImage> paintedFlat(const FlatPaint& flat, const QTransform& transform)
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform);
    bool painted = false;
    {
        FlatPainter flatPainter(painter);
        painted = flatPainter.paint(flat);
    }
    EXPECT_EQ(painter.worldTransform(), transform); // left as it was found
    painter.end();
    if (!painted) {
        EXPECT_EQ(image, blank()); // nothing painted before giving up
        return std::nullopt;
    }
    return image;
}

// Device pixels per point from far below a pixel per note to past its box's size.
std::vector<double> scales()
{
    std::vector<double> all;
    for (double scale = 0.002; scale < 0.25; scale *= 1.07)
        all.push_back(scale);
    return all;
}

} // namespace

TEST(FlatPaint, ASmallLayerPaintedFromItsRecordEqualsItPaintedWhole)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto item = note();
        c.change(*item);
        const std::optional<FlatPaint> flat = item->flatPaint();
        ASSERT_EQ(flat.has_value(), c.flat);
        if (!flat)
            continue;
        int painted = 0;
        for (const double scale : scales()) {
            SCOPED_TRACE(scale);
            const std::optional<QImage> fromRecord = paintedFlat(*flat, board(scale));
            if (!fromRecord)
                continue;
            ++painted;
            ASSERT_EQ(*fromRecord, paintedWhole(*item, board(scale)));
        }
        EXPECT_GT(painted, 0); // each case with a record is flat at some size
    }
}

TEST(FlatPaint, TheRecordGivesWayWhereTheLayerPaintsMore)
{
    // A note is its box up to 8 pixels across; past that its outline, its
    // shadow and its label are painted whole.
    const auto item = note();
    const FlatPaint flat = *item->flatPaint();
    EXPECT_TRUE(paintedFlat(flat, board(7.9 / 228)));
    EXPECT_FALSE(paintedFlat(flat, board(8.1 / 228)));
    // A line 60 points wide is left out under a pixel wide only.
    item->shape->strokeColor = QColor(Qt::black);
    item->shape->lineWidth = 60;
    const FlatPaint bordered = *item->flatPaint();
    EXPECT_TRUE(paintedFlat(bordered, board(0.9 / 60)));
    EXPECT_FALSE(paintedFlat(bordered, board(1.1 / 60)));
}

TEST(FlatPaint, ALineKeptOnScreenFollowsTheZoomItIsShownAt)
{
    // A zoom within the same layout zoom changes the scale the body is shown
    // at without tracing it again: the record reads it where it paints.
    const auto item = note();
    item->shape->strokeColor = QColor(Qt::black);
    item->shape->onScreen = ShapeLayer::OnScreen{0.5, 1, 1};
    const FlatPaint flat = *item->flatPaint();
    const QTransform transform = board(0.02);
    ASSERT_TRUE(paintedFlat(flat, transform));
    // Shown this small, its least width on screen is over a device pixel.
    item->shape->onScreen->shown = 0.01;
    EXPECT_FALSE(paintedFlat(flat, transform));
    EXPECT_NE(paintedWhole(*item, transform), paintedWhole(*note(), transform)); // the line is drawn
}

TEST(FlatPaint, RunsOfBoxesFillAsEachLayerPaintedInTurn)
{
    // Flat boxes one after the other, and a layer painted whole between them.
    std::vector<std::shared_ptr<ItemLayer>> items;
    for (int i = 0; i < 12; ++i) {
        auto item = note();
        item->position = QPointF(60.0 + 233.7 * (i % 4), 70.0 + 271.3 * (i / 4));
        item->shape->fillColor = QColor(20 * i, 255 - 20 * i, 90);
        items.push_back(item);
    }
    items[5]->label->hidden = false; // painted whole
    items[5]->shadowOpacity = 1;
    const QTransform transform = board(0.03);
    QImage whole = blank();
    QImage flat = blank();
    {
        QPainter painter(&whole);
        painter.setTransform(transform);
        for (const auto& item : items)
            paintLayer(painter, *item);
    }
    {
        QPainter painter(&flat);
        painter.setTransform(transform);
        FlatPainter flatPainter(painter);
        int fromRecords = 0;
        for (const auto& item : items) {
            const std::optional<FlatPaint> record = item->flatPaint();
            if (record && flatPainter.paint(*record)) {
                ++fromRecords;
                continue;
            }
            flatPainter.resume();
            paintLayer(painter, *item);
        }
        EXPECT_EQ(fromRecords, 11);
    }
    EXPECT_EQ(flat, whole);
}
