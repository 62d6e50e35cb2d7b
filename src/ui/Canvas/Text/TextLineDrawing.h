#pragma once
// Draws a line of a text layout that several painting threads may draw at
// once (a layer across two bands of the board cache, or layers sharing one
// layout). Drawing a layout is not a read: it caches the font engines it
// used in the layout, and Qt keeps font engines, and the glyph caches inside
// them, per thread. So a layout is drawn by one thread at a time, and each
// time with the drawing thread's own font engines.
class QPainter;
class QPointF;
class QTextLayout;

namespace zuvo {

void drawTextLine(QPainter& painter, const QTextLayout& layout, int line, const QPointF& origin);

} // namespace zuvo
