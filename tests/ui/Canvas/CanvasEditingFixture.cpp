/*
 * Builds a test document and turns plain calls into Qt input events for a widget. Each event goes
 * out through QApplication::sendEvent, which returns only after the event is handled, so a test
 * can check the result on its next line. No state is kept between calls: the caller orders press,
 * drag and release itself, or lets dragPath do it.
 */
#include "CanvasEditingFixture.h"

#include "core/Document/Autosave/ManualAutosaveTimer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>
#include <QWidget>

namespace zuvo::canvastest {

std::unique_ptr<BoardDocument> documentWith(std::vector<BoardItem> items)
{
    Board board;
    board.schemaVersion = 1;
    board.title = QStringLiteral("Test");
    board.items = std::move(items);
    return std::make_unique<BoardDocument>(
        std::move(board), QStringLiteral("/nonexistent/test.zuvo"), [](const Board&) {},
        std::make_unique<ManualAutosaveTimer>());
}

namespace {

// `button` is the one that changed and `buttons` those held afterwards, as Qt reports them: a
// press counts its own button, a release doesn't, and a move changes none.
void sendMouse(QWidget& widget, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

void press(QWidget& widget, QPointF at, Qt::KeyboardModifiers modifiers)
{
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
}

void doubleClick(QWidget& widget, QPointF at, Qt::KeyboardModifiers modifiers)
{
    // Sends the double-click event alone, without the press and release that come before it in
    // real input.
    sendMouse(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, modifiers);
}

void drag(QWidget& widget, QPointF to, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    sendMouse(widget, QEvent::MouseMove, to, Qt::NoButton, buttons, modifiers);
}

void release(QWidget& widget, QPointF at, Qt::KeyboardModifiers modifiers)
{
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
}

void dragPath(QWidget& widget, std::vector<QPointF> points, Qt::KeyboardModifiers modifiers)
{
    if (points.empty())
        return;
    press(widget, points.front(), modifiers);
    // Points A, B, C give press A, move B, move C, release C; a single point gives a click without
    // a move.
    for (std::size_t i = 1; i < points.size(); ++i)
        drag(widget, points[i], modifiers);
    release(widget, points.back(), modifiers);
}

void wheel(QWidget& widget, QPointF at, QPoint angleDelta, QPoint pixelDelta, Qt::KeyboardModifiers modifiers)
{
    // QWheelEvent takes the pixel delta before the angle delta, the reverse of this function; both
    // are QPoint, so a swap would still compile.
    QWheelEvent event(at, widget.mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&widget, &event);
}

void pinch(QWidget& widget, QPointF at, double magnification)
{
    QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at,
                              widget.mapToGlobal(at), widget.mapToGlobal(at), magnification, QPointF());
    QApplication::sendEvent(&widget, &event);
}

bool keyPress(QWidget& widget, int qtKey, Qt::KeyboardModifiers modifiers, QString text, bool autoRepeat)
{
    QKeyEvent event(QEvent::KeyPress, qtKey, modifiers, text, autoRepeat);
    QApplication::sendEvent(&widget, &event);
    // QApplication offers an ignored key to parent widgets, so true can also mean a parent took
    // it.
    return event.isAccepted();
}

void keyRelease(QWidget& widget, int qtKey, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    QKeyEvent event(QEvent::KeyRelease, qtKey, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(&widget, &event);
}

bool key(QWidget& widget, int qtKey, Qt::KeyboardModifiers modifiers, QString text)
{
    const bool accepted = keyPress(widget, qtKey, modifiers, text);
    // Sent even when the press was refused; its own acceptance isn't reported.
    keyRelease(widget, qtKey, modifiers);
    return accepted;
}

} // namespace zuvo::canvastest
