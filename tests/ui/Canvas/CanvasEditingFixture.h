#pragma once
// Boards, documents and synthetic input for the canvas editing tests: items made
// in one line, a document with a bundle and a hand-driven autosave clock, and
// mouse, wheel, key and gesture events sent straight to a widget.
#include "core/Document/BoardDocument.h"
#include "core/Model/Board.h"
#include "support/BoardBuilders.h"

#include <QPoint>
#include <QString>
#include <Qt>

#include <memory>
#include <vector>

class QWidget;

namespace zuvo::canvastest {

using test::canvasItem;
using test::childOf;
using test::connectorBetween;
using test::frameAt;
using test::freeConnector;
using test::noteAt;

// A document over the items with a bundle (so edits make it dirty), a writer
// that does nothing and an autosave clock that never runs by itself.
std::unique_ptr<BoardDocument> documentWith(std::vector<BoardItem> items);

// Mouse input in widget coordinates (Qt's y-down view points).
void press(QWidget& widget, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void doubleClick(QWidget& widget, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void drag(QWidget& widget, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
          Qt::MouseButtons buttons = Qt::LeftButton);
void release(QWidget& widget, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Press, drag through every point, release at the last.
void dragPath(QWidget& widget, std::vector<QPointF> points, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

void wheel(QWidget& widget, QPointF at, QPoint angleDelta, QPoint pixelDelta = {},
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void pinch(QWidget& widget, QPointF at, double magnification);

// Sends a key press (and release unless `pressOnly`); returns whether the
// widget accepted the press.
bool key(QWidget& widget, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QString text = {});
bool keyPress(QWidget& widget, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QString text = {},
              bool autoRepeat = false);
void keyRelease(QWidget& widget, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false);

} // namespace zuvo::canvastest
