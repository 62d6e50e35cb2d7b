// Mouse input on a floating panel's transparent margin reaches the widget
// under it: a whole press (press, moves, release) in the widget's own
// coordinates, while a press on the panel itself stays with the panel.
#include "ui/Style/FloatingPanel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <vector>

using namespace zuvo;

namespace {

// Stands in for the canvas: records the mouse input it receives.
class Recorder final : public QWidget {
public:
    using QWidget::QWidget;
    struct Input {
        QEvent::Type type;
        QPoint at;
        bool operator==(const Input&) const = default;
    };
    std::vector<Input> inputs;

protected:
    void mousePressEvent(QMouseEvent* event) override { record(event); }
    void mouseMoveEvent(QMouseEvent* event) override { record(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { record(event); }
    void wheelEvent(QWheelEvent* event) override { inputs.push_back({event->type(), event->position().toPoint()}); }

private:
    void record(QMouseEvent* event) { inputs.push_back({event->type(), event->position().toPoint()}); }
};

struct Scene {
    QWidget window;
    Recorder* canvas = new Recorder(&window);
    FloatingPanel* panel = new FloatingPanel(&window);

    Scene()
    {
        window.resize(400, 300);
        canvas->setGeometry(window.rect());
        panel->setPanelGeometry(QRect(100, 100, 120, 40));
        window.show();
        QApplication::processEvents();
    }
    // A point of the window in the panel's coordinates.
    QPoint onPanel(QPoint inWindow) const { return panel->mapFrom(&window, inWindow); }
};

} // namespace

TEST(MousePassThroughTest, APressOnTheShadowMarginGoesToTheCanvasFromPressToRelease)
{
    Scene s;
    const QPoint start(97, 120); // 3 pixels left of the visible panel
    ASSERT_EQ(s.window.childAt(start), s.panel);
    QTest::mousePress(s.panel, Qt::LeftButton, {}, s.onPanel(start));
    QMouseEvent move(QEvent::MouseMove, QPointF(s.onPanel(start + QPoint(-20, 5))),
                     QPointF(s.panel->mapToGlobal(s.onPanel(start + QPoint(-20, 5)))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(s.panel, &move);
    QTest::mouseRelease(s.panel, Qt::LeftButton, {}, s.onPanel(start + QPoint(-20, 5)));
    const std::vector<Recorder::Input> expected{{QEvent::MouseButtonPress, start},
                                                {QEvent::MouseMove, start + QPoint(-20, 5)},
                                                {QEvent::MouseButtonRelease, start + QPoint(-20, 5)}};
    EXPECT_EQ(s.canvas->inputs, expected);

    // A wheel turn on the margin scrolls what lies under it.
    QWheelEvent wheel(QPointF(s.onPanel({160, 143})), QPointF(s.panel->mapToGlobal(s.onPanel({160, 143}))), {},
                      {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(s.panel, &wheel);
    ASSERT_EQ(s.canvas->inputs.size(), 4u);
    EXPECT_EQ(s.canvas->inputs.back(), (Recorder::Input{QEvent::Wheel, QPoint(160, 143)}));
}

TEST(MousePassThroughTest, APressOnThePanelItselfStaysWithThePanel)
{
    Scene s;
    QTest::mouseClick(s.panel, Qt::LeftButton, {}, s.onPanel({160, 120}));
    EXPECT_TRUE(s.canvas->inputs.empty());
    // Nor does a drag that began on the panel leak when it leaves it.
    QTest::mousePress(s.panel, Qt::LeftButton, {}, s.onPanel({160, 120}));
    QMouseEvent move(QEvent::MouseMove, QPointF(s.onPanel({60, 60})),
                     QPointF(s.panel->mapToGlobal(s.onPanel({60, 60}))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.panel, &move);
    QTest::mouseRelease(s.panel, Qt::LeftButton, {}, s.onPanel({60, 60}));
    EXPECT_TRUE(s.canvas->inputs.empty());
}
