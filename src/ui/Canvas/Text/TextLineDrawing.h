#pragma once
// Draws a line of a text layout that several painting threads may draw at
// once (a layer across two bands of the board cache, or layers sharing one
// layout). Drawing a layout is not a read: it caches the font engines it
// used in the layout, and Qt keeps font engines, and the glyph caches inside
// them, per thread. So a layout is drawn by one thread at a time, and on the
// threads that draw alongside others with the drawing thread's own engines.
class QPainter;
class QPointF;
class QTextLayout;

namespace zuvo {

void drawTextLine(QPainter& painter, const QTextLayout& layout, int line, const QPointF& origin);

// Whether the lines the calling thread draws use its own font engines, as
// the threads that draw alongside others must (the painting threads). The
// others draw with the engines a layout last used: only while the painting
// threads are idle, and looking engines up costs a lock that text laid out
// on other threads contends for.
void drawTextLinesWithOwnFontEngines(bool own);

} // namespace zuvo
