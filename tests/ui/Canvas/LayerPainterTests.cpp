#include "ui/Canvas/Layers/LayerPainter.h"
#include "ui/Canvas/Layers/ShapeLayer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <random>

using namespace zuvo;

namespace {

QImage paint(const CanvasLayer& root, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintLayerTree(painter, root);
    return image;
}

std::shared_ptr<ShapeLayer> square(QColor color, QRectF frame, double z)
{
    auto layer = std::make_shared<ShapeLayer>();
    layer->setFrame(frame);
    layer->path.addRect(layer->bounds);
    layer->fillColor = color;
    layer->zValue = z;
    return layer;
}

} // namespace

TEST(LayerPainter, ZPositionOrdersSiblingsAndTiesKeepInsertionOrder)
{
    CanvasLayer root;
    root.setFrame(QRectF(0, 0, 40, 40));
    root.addChild(square(Qt::red, QRectF(0, 0, 20, 20), 5));
    root.addChild(square(Qt::blue, QRectF(0, 0, 20, 20), 1)); // below red despite later insertion
    root.addChild(square(Qt::green, QRectF(20, 20, 20, 20), 0));
    root.addChild(square(Qt::black, QRectF(20, 20, 20, 20), 0)); // same z: later wins
    const QImage image = paint(root, QSize(40, 40));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::black));
}

TEST(LayerPainter, AffineTransformTurnsAboutTheAnchor)
{
    CanvasLayer root;
    root.setFrame(QRectF(0, 0, 100, 100));
    auto bar = square(Qt::red, QRectF(10, 45, 80, 10), 0); // a horizontal bar centred at (50, 50)
    bar->localTransform = QTransform().rotate(90);
    root.addChild(bar);
    const QImage image = paint(root, QSize(100, 100));
    EXPECT_EQ(image.pixelColor(50, 15), QColor(Qt::red)); // now vertical
    EXPECT_EQ(image.pixelColor(15, 50), QColor(Qt::white));
}

TEST(LayerPainter, RemovingFromParentDetaches)
{
    CanvasLayer root;
    auto child = square(Qt::red, QRectF(0, 0, 10, 10), 0);
    root.addChild(child);
    ASSERT_EQ(child->parentLayer(), &root);
    child->removeFromParent();
    EXPECT_EQ(child->parentLayer(), nullptr);
    EXPECT_TRUE(root.children().empty());
}

TEST(LayerPainter, StrokesOfLinesReachingFarOutsideAreDrawnWhereTheyCross)
{
    // A connector routed a million points away still shows its visible part,
    // and a bend outside the view leaves no stray ink inside it.
    CanvasLayer root;
    root.setFrame(QRectF(0, 0, 100, 100));
    auto line = std::make_shared<ShapeLayer>();
    line->setFrame(QRectF(0, 0, 100, 100));
    line->strokeColor = QColor(Qt::red);
    line->lineWidth = 4;
    line->path.moveTo(-1e6, 50);
    line->path.lineTo(1e6, 50);  // across the middle
    line->path.lineTo(1e6, 1e6); // away, outside
    line->path.lineTo(50, 1e6);
    line->path.lineTo(50, 80); // back up into the bottom half
    root.addChild(line);
    const QImage image = paint(root, QSize(100, 100));
    EXPECT_EQ(image.pixelColor(10, 50), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(90, 50), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 90), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 70), QColor(Qt::white)); // the line ends at y 80
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
}

TEST(LayerPainter, ShadowFallsDownwardOnScreenWhateverTheRotation)
{
    // A 40-point square at (50, 50) with a hard shadow 10 points down. However
    // the square is turned, the shadow shows below it and never above it.
    struct Case {
        double degrees;
        double extent; // half the turned square's height on screen
    };
    for (const Case c : {Case{0, 20}, Case{90, 20}, Case{180, 20}, Case{270, 20}, Case{45, 28.28}, Case{-150, 27.32}}) {
        SCOPED_TRACE(c.degrees);
        CanvasLayer root;
        root.setFrame(QRectF(0, 0, 100, 100));
        auto note = std::make_shared<CanvasLayer>();
        note->setFrame(QRectF(30, 30, 40, 40));
        note->backgroundColor = QColor(Qt::red);
        note->localTransform = QTransform().rotate(c.degrees);
        note->shadowOpacity = 1;
        note->shadowRadius = 0;
        note->shadowOffset = QPointF(0, 10);
        root.addChild(note);
        const QImage image = paint(root, QSize(100, 100));
        EXPECT_EQ(image.pixelColor(50, int(50 + c.extent + 5)), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(50, int(50 - c.extent - 4)), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::red));
    }
}

TEST(LayerPainter, LinesUnderAPixelAreOnePixelWideWithTheirAlphaScaledByTheirWidth)
{
    // A black line 0.25 points wide across a white image, at zoom levels where
    // connectors and outlines thin below a device pixel.
    CanvasLayer root;
    root.setFrame(QRectF(0, 0, 40, 20));
    auto line = std::make_shared<ShapeLayer>();
    line->setFrame(QRectF(0, 0, 40, 20));
    line->strokeColor = QColor(Qt::black);
    line->lineWidth = 0.25;
    line->path.moveTo(2, 10.3);
    line->path.lineTo(38, 10.3);
    root.addChild(line);
    QImage image = paint(root, QSize(40, 20));
    // One row of ink, a quarter dark, and nothing above or below it.
    const QColor ink = image.pixelColor(20, 10);
    EXPECT_NEAR(ink.red(), 255 * 0.75, 3);
    EXPECT_EQ(image.pixelColor(20, 9), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(20, 11), QColor(Qt::white));
}

TEST(LayerPainter, ATinyShapeCoversThePixelsOfItsBoxFilledWithoutAntialiasing)
{
    // Boxes at fractional places and scales, some a pixel or less across,
    // against the same boxes filled without antialiasing.
    std::mt19937 dice(9);
    std::uniform_real_distribution<double> place(0, 30), side(0.2, 3), scale(0.3, 2.6); // under 8 pixels across
    for (int i = 0; i < 200; ++i) {
        const QRectF box(place(dice), place(dice), side(dice), side(dice));
        const double sx = scale(dice), sy = scale(dice);
        CanvasLayer root;
        root.setFrame(QRectF(0, 0, 80, 80));
        auto dot = std::make_shared<ShapeLayer>();
        dot->transformOrigin = QPointF(0, 0);
        dot->setFrame(QRectF(0, 0, 80, 80));
        dot->path.addEllipse(box);
        dot->fillColor = QColor(200, 30, 40);
        root.addChild(dot);
        QImage drawn(80, 80, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::white);
        QImage expected = drawn;
        {
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setClipRect(QRect(0, 0, 70, 75)); // as in a pan's strip
            painter.scale(sx, sy);
            paintLayerTree(painter, root);
        }
        {
            QPainter painter(&expected);
            painter.setClipRect(QRect(0, 0, 70, 75));
            painter.scale(sx, sy);
            painter.fillRect(box, QColor(200, 30, 40));
        }
        ASSERT_EQ(drawn, expected) << i;
    }
}

TEST(LayerPainter, TinyShapesAreTheirBoxAndCastNoShadow)
{
    // An ellipse 3 pixels across is drawn as its box; a shadow under it would
    // not be seen and is left out.
    CanvasLayer root;
    root.setFrame(QRectF(0, 0, 20, 20));
    auto dot = std::make_shared<ShapeLayer>();
    dot->setFrame(QRectF(5, 5, 3, 3));
    dot->path.addEllipse(QRectF(0, 0, 3, 3));
    dot->fillColor = QColor(Qt::red);
    dot->shadowOpacity = 1;
    dot->shadowRadius = 0;
    dot->shadowOffset = QPointF(0, 4);
    root.addChild(dot);
    const QImage image = paint(root, QSize(20, 20));
    for (const QPoint corner : {QPoint(5, 5), QPoint(7, 5), QPoint(5, 7), QPoint(7, 7)})
        EXPECT_EQ(image.pixelColor(corner), QColor(Qt::red)) << corner.x() << "," << corner.y();
    EXPECT_EQ(image.pixelColor(6, 10), QColor(Qt::white)); // no shadow below
}
