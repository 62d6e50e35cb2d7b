#pragma once
// Draws a line of a text layout, on any thread. Qt keeps font engines, and
// the glyph caches inside them, per thread: a thread looks engines up in its
// own font cache, and nothing guards an engine that two threads use at once
// (its glyph caches grow as it draws). Yet a layout keeps the engines it was
// last shaped or drawn with, and layouts are laid out on one thread (a
// canvas worker) and drawn on others (the main thread, the painting threads,
// several bands of one repaint), while the thread that laid one out goes on
// shaping other text with those engines. So:
// - a layout is used by one drawing thread at a time: drawing takes the
//   layout's lock, which hands it from one thread to the next;
// - each thread draws with engines of its own: the engines the layout kept
//   are dropped first, and the drawing looks its own up (the glyphs' indices
//   stay valid, as every thread chooses the same fonts).
// That takes one of Qt's private functions; where it may not be used
// (QtInternals), text is laid out on the thread that draws it and the board
// cache painted by one thread while its caller waits, so that a layout's
// engines are used by one thread at a time.
class QPainter;
class QPointF;
class QTextLayout;

namespace zuvo {

void drawTextLine(QPainter& painter, const QTextLayout& layout, int line, const QPointF& origin);

} // namespace zuvo
