// Priming reaches every path that painting a layer reads where other threads
// may read it too (the layer's own paths, outlines shared between items):
// painting a primed layer tree builds nothing on first use in them. Each
// path a paint engine is handed is recorded; a path handed over by both of
// two paintings of the same tree belongs to the layers (what painting makes
// for itself is made afresh each time), and must have been primed.
#include "ui/Canvas/CanvasFixtureBoard.h"

#include "ui/Canvas/BoardCanvasView.h"
#include "ui/Canvas/CanvasRenderer.h"
#include "ui/Canvas/Layers/LayerPainter.h"
#include "ui/Canvas/Layers/ShapeLayer.h"
#include "ui/Canvas/Scene/SharedPaintPriming.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace zuvo::canvastest {
namespace {

// The paths a painter fills, strokes or clips to, kept (so that no later
// path takes their place in memory); nothing is drawn.
class RecordingEngine final : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyClipPath)
            paths.push_back(state.clipPath());
    }
    void drawPath(const QPainterPath& path) override { paths.push_back(path); }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    Type type() const override { return QPaintEngine::User; }

    std::vector<QPainterPath> paths;
};

class RecordingDevice final : public QPaintDevice {
public:
    RecordingDevice(int width, int height) : width_(width), height_(height) {}
    ~RecordingDevice() override = default;

    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<QPainterPath>& paths() const { return engine_.paths; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return width_;
        case PdmHeight:
            return height_;
        case PdmWidthMM:
            return width_ * 254 / 960;
        case PdmHeightMM:
            return height_ * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 96; // the resolutions
        }
    }

private:
    int width_;
    int height_;
    mutable RecordingEngine engine_;
};

class RecordingPriming final : public SharedPaintPriming {
public:
    void path(const QPainterPath& path) override
    {
        primed.push_back(path);
        SharedPaintPriming::path(path);
    }

    std::vector<QPainterPath> primed;
};

bool sharesDataWithOneOf(const QPainterPath& path, const std::vector<QPainterPath>& paths)
{
    return std::any_of(paths.begin(), paths.end(),
                       [&](const QPainterPath& other) { return SharedPaintPriming::shareData(path, other); });
}

std::vector<QPainterPath> painted(const CanvasLayer& root)
{
    RecordingDevice device(1400, 900);
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    paintLayerTree(painter, root);
    painter.end();
    return device.paths();
}

// The layers' own paths that painting `root` hands to the paint engine
// (none empty: those are never filled), and whether each was primed.
struct Reached {
    int paths = 0;
    int unprimed = 0;
};

Reached primedAndPainted(const CanvasLayer& root)
{
    RecordingPriming priming;
    priming.prime(root);
    const std::vector<QPainterPath> first = painted(root);
    const std::vector<QPainterPath> second = painted(root);
    Reached reached;
    for (const QPainterPath& path : second) {
        if (path.isEmpty() || !sharesDataWithOneOf(path, first))
            continue; // the painting's own
        ++reached.paths;
        if (!sharesDataWithOneOf(path, priming.primed))
            ++reached.unprimed;
    }
    return reached;
}

TEST(SharedPaintPriming, EveryPathAShapeLayerPaintsIsPrimed)
{
    struct Case {
        const char* name;
        bool strokePath;
        bool dashed;
        int paths; // of the layer's own that painting hands over
    };
    const Case cases[] = {
        {"filled and stroked", false, false, 2},   // the path filled, then stroked
        {"a line of its own", true, false, 2},     // the path filled, the stroke path stroked
        {"dashed line of its own", true, true, 2}, //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasLayer root;
        root.setFrame(QRectF(0, 0, 600, 400));
        auto shape = std::make_shared<ShapeLayer>();
        shape->setFrame(QRectF(50, 50, 300, 200));
        shape->path.addRoundedRect(QRectF(0, 0, 300, 200), 20, 20);
        shape->path.setFillRule(Qt::WindingFill);
        if (c.strokePath) {
            shape->strokePath.emplace();
            shape->strokePath->addEllipse(QRectF(10, 10, 280, 180));
        }
        shape->fillColor = QColor(Qt::yellow);
        shape->strokeColor = QColor(Qt::blue);
        shape->lineWidth = 4;
        if (c.dashed)
            shape->dashPattern = {6, 3};
        shape->shadowOpacity = 0.3;
        shape->shadowPath = shape->path;
        root.addChild(shape);
        const Reached reached = primedAndPainted(root);
        EXPECT_EQ(reached.paths, c.paths);
        EXPECT_EQ(reached.unprimed, 0);
    }
}

TEST(SharedPaintPriming, EveryPathABoardsLayersPaintIsPrimed)
{
    const FixtureBundle fixture; // every kind of item
    for (const double zoom : {0.35, 1.0}) {
        SCOPED_TRACE(zoom);
        BoardCanvasView view;
        fixture.showIn(view, zoom);
        const CanvasRenderer& renderer = view.renderer();
        const Reached reached = primedAndPainted(renderer.boardLayer()); // in its parent's place
        EXPECT_GT(reached.paths, 10);
        EXPECT_EQ(reached.unprimed, 0);
    }
}

} // namespace
} // namespace zuvo::canvastest
