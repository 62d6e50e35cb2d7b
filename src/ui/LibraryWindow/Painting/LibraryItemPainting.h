#pragma once
// Drawing shared by the grid's cards and the list's rows: rounded fills and
// inside strokes, and the title over its subtitle. Titles are
// drawn as plain text, elided to one line.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace zuvo {

void fillRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QColor& color);
// A border of `width` drawn inside the rectangle's edge.
void strokeRoundedRectInside(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double width);
// The title in the headline font over the subtitle in the caption font, 2
// pixels apart, centred vertically in rect.
// A `shorter` subtitle, when given, stands in for one that does not fit the width.
void paintTitleAndSubtitle(QPainter& painter, const QRect& rect, const QString& title, const QString& subtitle,
                           const QString& shorter = {});
// Whether a point lies in the rectangle with corners rounded by radius: the
// hit shape of cards and rows.
bool roundedRectContains(const QRect& rect, double radius, const QPoint& point);
// One line of plain text, elided at the end, vertically centred.
void paintElidedText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font, const QColor& color);

} // namespace zuvo
