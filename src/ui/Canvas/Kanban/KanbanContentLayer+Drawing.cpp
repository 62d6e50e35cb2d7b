// The vector drawing of a kanban widget in layout points: board, columns,
// cards, pills and their texts.
#include "ui/Canvas/Kanban/KanbanContentLayer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

constexpr double kLineHeight = 20; // every text line is exactly this tall

QRectF qRect(const Rect& r) { return QRectF(r.minX(), r.minY(), r.width(), r.height()); }

void fillRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QColor& color)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, color);
}

// Line breaks of any convention become line separators, one visual line each.
QString withLineSeparators(QString text)
{
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// One line of text whose baseline sits on the bottom of its 20-point line box
// (less the descent), as a fixed line height places it.
void drawLine(QPainter& painter, QTextLine& line, double left, double top)
{
    line.setPosition(QPointF(0, top + kLineHeight - line.descent() - line.ascent()));
    line.draw(&painter, QPointF(left, 0));
}

// Lays out the first line of `text` in `layout`; invalid for an empty text.
QTextLine layOutLine(QTextLayout& layout, const QString& text, const QFont& font, const QTextOption& option,
                     double width)
{
    layout.clearLayout();
    layout.setText(text);
    layout.setFont(font);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(width);
    layout.endLayout();
    return line;
}

// Whether anything but white space follows `from`: a trailing line break
// does not count as text cut off.
bool hasVisibleText(const QString& body, qsizetype from)
{
    for (qsizetype i = from; i < body.size(); ++i)
        if (!body.at(i).isSpace())
            return true;
    return false;
}

} // namespace

void KanbanContentLayer::draw(QPainter& painter) const
{
    if (!layout_)
        return;
    painter.save();
    fillRoundedRect(painter, QRectF(0, 0, layout_->size.width, layout_->size.height), 12, Qt::white);
    for (const auto& column : layout_->columns)
        drawColumn(painter, column);
    painter.restore();
}

void KanbanContentLayer::drawColumn(QPainter& painter, const KanbanLayout::Column& column)
{
    const ColorPair colors = columnColors(column.index);
    const QRectF chip = qRect(column.chipRect);
    fillRoundedRect(painter, chip, 6, colors.fill);
    drawText(painter, column.title, textFont(14, QFont::Medium), colors.ink, 1, false, chip.adjusted(10, 4, -10, -4));
    drawText(painter, QString::number(column.cards.size()), textFont(14), sRGBColor(107, 111, 118), 1, false,
             QRectF(column.countOrigin.x, chip.top() + 4, 40, 20));
    for (const auto& card : column.cards)
        drawCard(painter, card, colors.fill);
}

void KanbanContentLayer::drawCard(QPainter& painter, const KanbanLayout::Card& card, const QColor& accent)
{
    const QRectF rect = qRect(card.rect);
    fillRoundedRect(painter, rect, 8, accent);
    // A white face framed by the column colour: 3 points left, top and right, 6 at the bottom.
    fillRoundedRect(painter, QRectF(rect.left() + 3, rect.top() + 3, rect.width() - 6, rect.height() - 9), 6,
                    Qt::white);
    drawText(painter, card.title, textFont(14), sRGBColor(26, 26, 26), card.titleLines, false, qRect(card.titleRect));
    for (const auto& pill : card.pills)
        drawPill(painter, pill);
}

void KanbanContentLayer::drawPill(QPainter& painter, const KanbanLayout::Pill& pill)
{
    const ColorPair colors = pillColors(pill);
    const QRectF rect = qRect(pill.rect);
    fillRoundedRect(painter, rect, 5, colors.fill);
    if (pill.kind.kind != KanbanLayout::PillKind::Case::description) {
        drawText(painter, pill.label, textFont(13), colors.ink, 1, true, rect.adjusted(4, 3, -4, -3));
        return;
    }
    // The description icon: three short lines of text.
    const double x = rect.left() + 10;
    fillRoundedRect(painter, QRectF(x, rect.top() + 8, 12, 1.5), 0.75, colors.ink);
    fillRoundedRect(painter, QRectF(x, rect.top() + 12, 12, 1.5), 0.75, colors.ink);
    fillRoundedRect(painter, QRectF(x, rect.top() + 16, 8, 1.5), 0.75, colors.ink);
}

void KanbanContentLayer::drawText(QPainter& painter, const QString& text, const QFont& font, const QColor& color,
                                  std::int64_t maxLines, bool centred, const QRectF& rect)
{
    if (text.isEmpty() || !(rect.width() > 0) || !(rect.height() > 0))
        return;
    // Lines that fit the rectangle, never more than asked for; at least one,
    // cut by the clip when the rectangle is shorter than a line.
    const double fitting = std::floor(rect.height() / kLineHeight + 1e-6);
    const std::int64_t visible = std::max<std::int64_t>(
        1, std::min<std::int64_t>(maxLines, static_cast<std::int64_t>(fitting)));

    // Text whose lines are under two device pixels tall shows as nothing legible.
    if (kLineHeight * painter.worldTransform().map(QLineF(0, 0, 0, 1)).length() < 2)
        return;

    const QString body = withLineSeparators(text);
    QTextOption option(centred ? Qt::AlignHCenter : Qt::AlignLeft);
    option.setWrapMode(maxLines == 1 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Each line is laid out from a window of the text a little longer than a line
    // can show (grown when the line fills it), so a huge title costs what its
    // visible lines cost: wrapping one long word over a whole text is quadratic.
    const qsizetype firstWindow = static_cast<qsizetype>(std::ceil(rect.width() / 2)) + 32;

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setPen(color);
    painter.setFont(font);
    qsizetype start = 0;
    for (std::int64_t i = 0; i < visible && start < body.size(); ++i) {
        const double top = rect.top() + kLineHeight * static_cast<double>(i);
        qsizetype window = firstWindow;
        QTextLayout layout;
        QTextLine line = layOutLine(layout, body.mid(start, window), font, option, rect.width());
        while (line.isValid() && line.textLength() >= window && line.naturalTextWidth() <= rect.width()
               && start + window < body.size()) {
            window *= 2;
            line = layOutLine(layout, body.mid(start, window), font, option, rect.width());
        }
        if (!line.isValid())
            break;
        const qsizetype next = start + std::max<qsizetype>(1, line.textLength());
        const bool overflows = line.naturalTextWidth() > rect.width() + 1e-6;
        if (i + 1 == visible && (overflows || hasVisibleText(body, next))) {
            // The last visible line ends in an ellipsis standing for everything cut off.
            QString rest = body.mid(start, window + firstWindow);
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            const QString elided = QFontMetricsF(font, painter.device()).elidedText(rest, Qt::ElideRight, rect.width());
            QTextOption single(option.alignment());
            single.setWrapMode(QTextOption::NoWrap);
            QTextLayout last;
            QTextLine lastLine = layOutLine(last, elided, font, single, rect.width());
            if (lastLine.isValid())
                drawLine(painter, lastLine, rect.left(), top);
            break;
        }
        drawLine(painter, line, rect.left(), top);
        start = next;
    }
    painter.restore();
}

} // namespace zuvo
