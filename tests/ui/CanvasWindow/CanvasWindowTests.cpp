// The fixture board in a real window on an X display, captured from the screen.
#include "ui/Canvas/CanvasFixtureBoard.h"
#include "ui/Canvas/CanvasTestSupport.h"

#include "ui/Canvas/Scene/CanvasColors.h"
#include "ui/Canvas/CanvasRenderer.h"

#include <QDir>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace zuvo::canvastest {
namespace {

// build/screenshots, next to the folder holding the test program.
QString screenshotFolder()
{
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp();
    dir.mkpath(QStringLiteral("screenshots"));
    return dir.filePath(QStringLiteral("screenshots"));
}

// The fixture board in a shown main window of `size`, its pictures decoded.
struct FixtureWindow {
    FixtureBundle fixture;
    QMainWindow window;
    BoardCanvasView* view = new BoardCanvasView;

    explicit FixtureWindow(QSize size)
    {
        window.setCentralWidget(view);
        window.resize(size);
        view->load(fixture.document.get(), fixture.assets);
        window.show();
    }
    bool ready() { return QTest::qWaitForWindowExposed(&window) && waitForDecodes(*view); }
};

TEST(CanvasWindow, TheFixtureBoardOnScreen)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a real display (run under xvfb-run)";

    FixtureWindow shown({1400, 900});
    ASSERT_TRUE(shown.ready());
    FixtureBundle& fixture = shown.fixture;
    QMainWindow& window = shown.window;
    BoardCanvasView* view = shown.view;
    QCoreApplication::processEvents();
    view->repaint();
    // Fitted for the size the window's layout gave the view, not a provisional one.
    EXPECT_EQ(view->viewport(), Viewport::fit(fixture.document->layout().bounds(),
                                              Size{double(view->width()), double(view->height())}, 48));

    // What the display shows of the view.
    QScreen* screen = window.screen();
    ASSERT_NE(screen, nullptr);
    const QImage shot = screen->grabWindow(view->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), view->size() * view->devicePixelRatio());
    const QString file = QDir(screenshotFolder()).filePath(QStringLiteral("canvas-fixture.png"));
    ASSERT_TRUE(shot.save(file)) << file.toStdString();
    RecordProperty("screenshot", file.toStdString());

    const double ratio = view->devicePixelRatio();
    const auto at = [&](std::int64_t id, double fx, double fy) {
        const ItemLayout& l = fixture.document->layout().layouts.at(id);
        const Point world{l.center.x + (fx - 0.5) * l.size.width, l.center.y + (fy - 0.5) * l.size.height};
        const Point v = view->mapping().worldToView(world);
        return shot.pixelColor(int(v.x * ratio), int(v.y * ratio));
    };
    EXPECT_TRUE(near(at(ids::rectangle, 0.5, 0.5), QColor(255, 0, 0)));
    EXPECT_TRUE(near(at(ids::ellipse, 0.5, 0.5), QColor(0, 192, 0)));
    EXPECT_TRUE(near(at(ids::cloud, 0.3, 0.65), QColor(0, 0, 255)));
    EXPECT_TRUE(near(at(ids::photo, 0.5, 0.2), QColor(255, 0, 0), 24)); // upright: red on top
    EXPECT_TRUE(near(at(ids::photo, 0.5, 0.8), QColor(0, 0, 255), 24));
    EXPECT_TRUE(near(at(ids::note, 0.5, 0.9), QColor::fromRgbF(1, 0.95f, 0.55f)));
    EXPECT_TRUE(near(at(ids::unknown, 0.1, 0.15), QColor::fromRgbF(0.92f, 0.92f, 0.94f), 3));

    int grey = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            grey += near(shot.pixelColor(x, y), CanvasColors::background(), 1) ? 1 : 0;
    EXPECT_GT(grey, 40 * 40 * 3 / 4);
    EXPECT_EQ(view->stats().missingImages, 1);
    EXPECT_EQ(view->stats().placeholderItems, 2);
}

// Panning on screen: every frame Qt asks for is drawn from the board cache,
// whose rows slide as the view moves; what the display shows after many pans
// (by whole and by fractional points, far enough to carry the rows past the
// ends of their buffer) equals a fresh drawing of every layer at that place.
TEST(CanvasWindow, PansOnScreenShowWhatDirectDrawingShows)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a real display (run under xvfb-run)";

    FixtureWindow shown({1200, 800});
    ASSERT_TRUE(shown.ready());
    BoardCanvasView* view = shown.view;
    view->zoom(2.5);
    ASSERT_TRUE(waitForDecodes(*view));

    Viewport viewport = view->viewport();
    const auto pan = [&](Point step) {
        viewport.origin = viewport.origin + step * (1 / viewport.zoom);
        view->setViewport(viewport);
        view->render();
        view->repaint();
    };
    for (int i = 0; i < 8; ++i)
        pan(Point{61, 47});
    for (int i = 0; i < 12; ++i)
        pan(Point{-53, -29});
    pan(Point{-7.5, 3.25}); // not whole pixels: drawn afresh
    for (int i = 0; i < 5; ++i)
        pan(Point{9, -11});
    QCoreApplication::processEvents();
    view->repaint();

    const double ratio = view->devicePixelRatio();
    const QImage shot = shown.window.screen()->grabWindow(view->winId()).toImage();
    const QImage direct = view->renderer().drawFrame(ratio, true);
    shot.save(QDir(screenshotFolder()).filePath(QStringLiteral("canvas-fixture-panned.png")));
    EXPECT_LE(mismatch(shot, direct, true), 0.001);
}

} // namespace
} // namespace zuvo::canvastest
