/*
 * Paints the kanban columns into one viewport and handles their scrolling, focus, keys and menus
 * without a widget per card. setColumns replaces the data and clears the measurements; measure
 * then works out the card tops of a column on first need, and painting, hit testing and scrolling
 * read them. The strip scrolls sideways through its scroll bar, while each column has its own
 * vertical offset. columns_, metrics_ and offsets_ run in parallel and must keep the same length.
 * Focus is stored as an item id, so it survives new columns, and positionOf turns it back into a
 * place.
 */
#include "ui/BoardWindow/Overview/KanbanBoardCanvas.h"

#include "core/BoardWindow/Overview/KanbanTexts.h"
#include "ui/BoardWindow/Overview/ColorSwatch.h"
#include "ui/BoardWindow/Overview/KanbanBoardAccessible.h"
#include "ui/Style/KeyboardFocus.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/ShownTextPrefix.h"
#include "ui/Style/Typography.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>

namespace zuvo {

namespace {

constexpr int textLeft = ColorSwatch::side + 4;

// The width depends on constants alone, which lets measured heights stay valid when the window is
// resized.
int cardTextWidth()
{
    return KanbanBoardCanvas::columnWidth - 2 * KanbanBoardCanvas::columnPadding - 2 * KanbanBoardCanvas::stackPadding
           - 2 * KanbanBoardCanvas::cardPadding - textLeft;
}

// The lines of a card's text (at most six, the last elided when cut).
std::vector<QString> cardLines(const QString& text, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    // A card shows a few lines: only their text is laid out and elided.
    QString flat = shownTextPrefix(text, metrics, width, KanbanBoardCanvas::maxCardLines);
    // QTextLayout breaks a line at a line separator but not at a newline character.
    flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<QString> lines;
    while (int(lines.size()) < KanbanBoardCanvas::maxCardLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides where the line ends, so its start and length can be read only after
        // this.
        line.setLineWidth(width);
        QString part = flat.mid(line.textStart(), line.textLength());
        // When text is left over on the last allowed line, the rest from that line's start is
        // elided as a whole, with breaks turned into spaces. Eliding the wrapped line alone would
        // give no ellipsis, because it already fits.
        if (int(lines.size()) == KanbanBoardCanvas::maxCardLines - 1
            && line.textStart() + line.textLength() < flat.size())
            part = metrics.elidedText(flat.mid(line.textStart()).replace(QChar::LineSeparator, QLatin1Char(' ')),
                                      Qt::ElideRight, width);
        lines.push_back(part.replace(QChar::LineSeparator, QString()).trimmed());
    }
    layout.endLayout();
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

} // namespace

KanbanBoardCanvas::KanbanBoardCanvas(Reveal onReveal, QWidget* parent)
    : QAbstractScrollArea(parent), onReveal_(std::move(onReveal))
{
    // Once per process: the painted columns and cards are the strip's accessible children.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&KanbanBoardAccessible::factory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), [this] { viewport()->update(); });
}

void KanbanBoardCanvas::setColumns(std::vector<KanbanColumn> columns)
{
    // Columns that keep their id keep their scroll position.
    std::vector<int> offsets(columns.size(), 0);
    // A column with a new id starts at offset 0. This must run before columns_ is replaced, as it
    // reads the old ids.
    for (std::size_t i = 0; i < columns.size(); ++i)
        for (std::size_t j = 0; j < columns_.size(); ++j)
            if (columns_[j].id == columns[i].id)
                offsets[i] = offsets_[j];
    columns_ = std::move(columns);
    // Accessible elements refer to columns and cards by index and would now describe other
    // content.
    if (QAccessible::isActive())
        if (auto* accessible = dynamic_cast<KanbanBoardAccessible*>(QAccessible::queryAccessibleInterface(this)))
            accessible->reset();
    metrics_.assign(columns_.size(), Metrics{});
    offsets_ = std::move(offsets);
    updateScrollBars();
    viewport()->update();
}

std::size_t KanbanBoardCanvas::measuredCards() const
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < metrics_.size(); ++i)
        if (metrics_[i].measured)
            count += columns_[i].cards.size();
    return count;
}

// Fills tops with one entry per card and a final one for the full content height, padding
// included. With padding p, spacing s and two cards of heights a and b, tops is p, p + a + s, 2p +
// a + s + b. An empty column gets the single entry 2p, so tops.back() is valid after this call.
// All cards of the column are laid out here, once, until setColumns clears the result.
void KanbanBoardCanvas::measure(std::size_t column)
{
    Metrics& metrics = metrics_[column];
    if (metrics.measured)
        return;
    const QFont font = Typography::body().font;
    const int lineSpacing = QFontMetrics(font).lineSpacing();
    const auto& cards = columns_[column].cards;
    metrics.tops.resize(cards.size() + 1);
    int top = stackPadding;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        metrics.tops[i] = top;
        const int lines = int(cardLines(cards[i].text, font, cardTextWidth()).size());
        const int height = std::max(lines * lineSpacing, int(ColorSwatch::side)) + 2 * cardPadding;
        top += height + (i + 1 < cards.size() ? cardSpacing : 0);
    }
    metrics.tops[cards.size()] = top + stackPadding;
    metrics.measured = true;
}

// The 4 is the gap between header and cards. cardRect, cardAt, paintColumn and focusCard add the
// same gap, so a change here has to be made there too, or clicks and painting drift apart. The
// result is 0 in a viewport that is too low for any card.
int KanbanBoardCanvas::cardAreaHeight() const
{
    return std::max(0, viewport()->height() - stripPadding - 2 * columnPadding - headerHeight - 4);
}

int KanbanBoardCanvas::contentHeight(std::size_t column)
{
    measure(column);
    return metrics_[column].tops.back();
}

QRect KanbanBoardCanvas::columnRect(std::size_t column) const
{
    const int x = stripPadding + int(column) * (columnWidth + columnSpacing) - horizontalScrollBar()->value();
    return {x, 0, columnWidth, std::max(0, viewport()->height() - stripPadding)};
}

QRect KanbanBoardCanvas::cardRect(CardPosition position)
{
    measure(position.column);
    const QRect column = columnRect(position.column);
    const int areaTop = column.top() + columnPadding + headerHeight + 4;
    const Metrics& metrics = metrics_[position.column];
    const int top = areaTop + metrics.tops[position.card] - offsets_[position.column];
    // The next entry of tops is the next card's top, or the content height after the last card, so
    // the spacing or the bottom padding is taken off to reach this card's own bottom edge.
    const int bottom = areaTop + metrics.tops[position.card + 1] - offsets_[position.column]
                       - (position.card + 1 < columns_[position.column].cards.size() ? cardSpacing : stackPadding);
    return {column.left() + columnPadding + stackPadding, top, columnWidth - 2 * (columnPadding + stackPadding),
            bottom - top};
}

std::optional<KanbanBoardCanvas::CardPosition> KanbanBoardCanvas::cardAt(QPoint point)
{
    for (std::size_t column = 0; column < columns_.size(); ++column) {
        const QRect rect = columnRect(column);
        if (!rect.contains(point))
            continue;
        measure(column);
        const int areaTop = rect.top() + columnPadding + headerHeight + 4;
        // Points on the header or the gap hit no card, even if a scrolled card would lie under
        // them.
        if (point.y() < areaTop)
            return std::nullopt;
        const int y = point.y() - areaTop + offsets_[column];
        const auto& tops = metrics_[column].tops;
        // Finds the first card that starts below y; the one before it is the candidate. The last
        // entry is left out because it is a height, not a card. With tops 10, 60, 110 and y = 70,
        // the search covers 10 and 60, ends at index 2 and gives card 1. In an empty column
        // nothing is searched and the result is no card.
        const auto after = std::upper_bound(tops.begin(), tops.end() - 1, y);
        if (after == tops.begin())
            return std::nullopt;
        const CardPosition position{column, std::size_t(after - tops.begin() - 1)};
        // y can also fall in the spacing after the candidate, which its rectangle rules out.
        if (position.card < columns_[column].cards.size() && cardRect(position).contains(point))
            return position;
        return std::nullopt;
    }
    return std::nullopt;
}

void KanbanBoardCanvas::setFocusedCard(std::optional<std::int64_t> id)
{
    if (focusedCard_ == id)
        return;
    // Set before the event below, because accessible->focusedCard() reads it back from the canvas.
    focusedCard_ = id;
    viewport()->update();
    // Screen readers follow the focus from card to card.
    if (QAccessible::isActive() && hasFocus())
        if (auto* accessible = dynamic_cast<KanbanBoardAccessible*>(QAccessible::queryAccessibleInterface(this)))
            if (QAccessibleInterface* card = accessible->focusedCard()) {
                QAccessibleEvent event(card, QAccessible::Focus);
                QAccessible::updateAccessibility(&event);
            }
}

void KanbanBoardCanvas::scrollColumn(std::size_t column, int delta)
{
    // The offset stays between 0 and the height that doesn't fit. With 500 of content in an area
    // of 300 the limit is 200, so a step of 60 from 180 stops at 200. A column that fits has limit
    // 0.
    const int limit = std::max(0, contentHeight(column) - cardAreaHeight());
    const int next = std::clamp(offsets_[column] + delta, 0, limit);
    if (next != offsets_[column]) {
        offsets_[column] = next;
        viewport()->update();
    }
}

void KanbanBoardCanvas::updateScrollBars()
{
    const int count = int(columns_.size());
    const int content = count == 0 ? 0 : 2 * stripPadding + count * columnWidth + (count - 1) * columnSpacing;
    horizontalScrollBar()->setRange(0, std::max(0, content - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(40);
}

void KanbanBoardCanvas::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void KanbanBoardCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), paletteQColor(PaletteColor::surface));
    lastPaintedCards_ = 0;
    for (std::size_t column = 0; column < columns_.size(); ++column) {
        const QRect rect = columnRect(column);
        // Columns run left to right: those past the left edge are skipped, and the first one past
        // the right edge ends the loop. Painting doesn't measure the columns it leaves out, so
        // their cards aren't laid out for it until they scroll into view.
        if (rect.right() < 0)
            continue;
        if (rect.left() > viewport()->width())
            break;
        paintColumn(painter, column);
    }
}

void KanbanBoardCanvas::paintColumn(QPainter& painter, std::size_t index)
{
    const KanbanColumn& column = columns_[index];
    const QRect rect = columnRect(index);
    // The clip set for the cards below must not reach the next column.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(paletteQColor(PaletteColor::panel));
    painter.drawRoundedRect(QRectF(rect), 12, 12);

    // Header: swatch (colour columns), title, count.
    QRect header(rect.left() + columnPadding + stackPadding, rect.top() + columnPadding,
                 rect.width() - 2 * (columnPadding + stackPadding), headerHeight);
    if (KanbanTexts::showsHeaderSwatch(column)) {
        ColorSwatch::paint(painter, QPointF(header.left(), header.center().y() - ColorSwatch::side / 2.0 + 0.5),
                           column.color);
        header.setLeft(header.left() + ColorSwatch::side + 4);
    }
    const QString count = KanbanTexts::cardCount(column);
    const QFont caption = Typography::caption().font;
    const int countWidth = QFontMetrics(caption).horizontalAdvance(count);
    painter.setFont(caption);
    painter.setPen(paletteQColor(PaletteColor::inkSecondary));
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, count);
    const QFont headline = Typography::headline().font;
    painter.setFont(headline);
    painter.setPen(paletteQColor(PaletteColor::ink));
    const QRect titleRect = header.adjusted(0, 0, -(countWidth + 4), 0);
    painter.drawText(
        titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetrics(headline).elidedText(shownTextPrefix(column.title, QFontMetrics(headline), titleRect.width()),
                                          Qt::ElideRight, titleRect.width()));

    // Cards in view.
    measure(index);
    const int areaTop = rect.top() + columnPadding + headerHeight + 4;
    const QRect area(rect.left(), areaTop, rect.width(), rect.bottom() - columnPadding - areaTop);
    // Scrolled cards would otherwise paint over the header and the column's lower edge.
    painter.setClipRect(area);
    const auto& tops = metrics_[index].tops;
    const int offset = offsets_[index];
    // Same search as in cardAt, here for the card at or above the upper edge of the area. When no
    // top is at or before the offset, as in an empty column, the index is 0.
    auto first = std::upper_bound(tops.begin(), tops.end() - 1, offset);
    std::size_t card = first == tops.begin() ? 0 : std::size_t(first - tops.begin() - 1);
    const QFont body = Typography::body().font;
    const int lineSpacing = QFontMetrics(body).lineSpacing();
    painter.setFont(body);
    for (; card < column.cards.size(); ++card) {
        const QRect cardBox = cardRect({index, card});
        if (cardBox.top() > area.bottom())
            break;
        const BoardOverviewItem& item = column.cards[card];
        painter.setPen(Qt::NoPen);
        painter.setBrush(paletteQColor(PaletteColor::surface));
        painter.drawRoundedRect(QRectF(cardBox), 8, 8);
        if (focusedCard_ == item.id && hasFocus())
            paintFocusRing(painter, QRectF(cardBox), 8);
        const QRect content = cardBox.adjusted(cardPadding, cardPadding, -cardPadding, -cardPadding);
        ColorSwatch::paint(painter, QPointF(content.left(), content.top() + (lineSpacing - ColorSwatch::side) / 2.0),
                           item.color);
        painter.setPen(paletteQColor(PaletteColor::ink));
        int y = content.top();
        // Same font and width as in measure, so the lines fit the measured height of the card.
        for (const QString& line : cardLines(item.text, body, cardTextWidth())) {
            painter.drawText(QRect(content.left() + textLeft, y, cardTextWidth(), lineSpacing),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
            y += lineSpacing;
        }
        ++lastPaintedCards_;
    }
    painter.restore();
}

void KanbanBoardCanvas::wheelEvent(QWheelEvent* event)
{
    // Pixel deltas are used where the device gives them; otherwise the usual notch of 120 angle
    // units becomes 60 pixels.
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 2 : event->pixelDelta();
    const bool sideways = event->modifiers().testFlag(Qt::ShiftModifier) || std::abs(delta.x()) > std::abs(delta.y());
    if (sideways) {
        const int amount = delta.x() != 0 ? delta.x() : delta.y();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - amount);
        event->accept();
        return;
    }
    const QPoint at = event->position().toPoint();
    for (std::size_t column = 0; column < columns_.size(); ++column)
        if (columnRect(column).contains(at)) {
            scrollColumn(column, -delta.y());
            break;
        }
    event->accept();
}

void KanbanBoardCanvas::mousePressEvent(QMouseEvent* event)
{
    // Focus comes first, because setFocusedCard announces the card to screen readers only when the
    // strip has focus. A press beside the cards clears the focused card.
    setFocus(Qt::MouseFocusReason);
    const auto position = cardAt(event->position().toPoint());
    setFocusedCard(position ? std::optional(columns_[position->column].cards[position->card].id) : std::nullopt);
}

void KanbanBoardCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (const auto position = cardAt(event->position().toPoint())) {
        const std::int64_t id = columns_[position->column].cards[position->card].id;
        setFocus(Qt::MouseFocusReason);
        setFocusedCard(id);
        reveal(id);
    }
}

std::optional<KanbanBoardCanvas::CardPosition> KanbanBoardCanvas::positionOf(std::int64_t id) const
{
    for (std::size_t column = 0; column < columns_.size(); ++column)
        for (std::size_t card = 0; card < columns_[column].cards.size(); ++card)
            if (columns_[column].cards[card].id == id)
                return CardPosition{column, card};
    return std::nullopt;
}

std::optional<KanbanBoardCanvas::CardPosition> KanbanBoardCanvas::firstCard() const
{
    for (std::size_t column = 0; column < columns_.size(); ++column)
        if (!columns_[column].cards.empty())
            return CardPosition{column, 0};
    return std::nullopt;
}

std::optional<KanbanBoardCanvas::CardPosition> KanbanBoardCanvas::stepFrom(CardPosition from, int key) const
{
    // The starting card must exist; its column then has at least one card, so size() - 1 for End
    // can't wrap around.
    const auto& cards = columns_[from.column].cards;
    switch (key) {
    case Qt::Key_Up:
        return from.card > 0 ? std::optional(CardPosition{from.column, from.card - 1}) : std::nullopt;
    case Qt::Key_Down:
        return from.card + 1 < cards.size() ? std::optional(CardPosition{from.column, from.card + 1}) : std::nullopt;
    case Qt::Key_Home:
        return CardPosition{from.column, 0};
    case Qt::Key_End:
        return CardPosition{from.column, cards.size() - 1};
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // The nearest column that has cards, at the same place or its last card.
        const int step = key == Qt::Key_Left ? -1 : 1;
        // The index is signed so that a step left from column 0 gives -1 and ends the loop. Empty
        // columns are passed over, and card 4 entering a column of two cards lands on its card 1.
        for (auto column = std::ptrdiff_t(from.column) + step; column >= 0 && column < std::ptrdiff_t(columns_.size());
             column += step) {
            const auto& next = columns_[std::size_t(column)].cards;
            if (!next.empty())
                return CardPosition{std::size_t(column), std::min(from.card, next.size() - 1)};
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

void KanbanBoardCanvas::focusCard(CardPosition position)
{
    setFocusedCard(columns_[position.column].cards[position.card].id);
    // The strip scrolls the card's column into view, the column the card.
    const QRect column = columnRect(position.column);
    // Moves the strip just far enough for the column to stand stripPadding clear of the edge it
    // was cut off at. The left edge is tested first, so it wins in a viewport narrower than a
    // column.
    QScrollBar* strip = horizontalScrollBar();
    if (column.left() < stripPadding)
        strip->setValue(strip->value() + column.left() - stripPadding);
    else if (column.right() >= viewport()->width() - stripPadding)
        strip->setValue(strip->value() + column.right() - viewport()->width() + stripPadding + 1);
    const QRect card = cardRect(position);
    const QRect area = columnRect(position.column);
    const int areaTop = area.top() + columnPadding + headerHeight + 4;
    const int areaBottom = areaTop + cardAreaHeight();
    // Scrolls up or down by the missing part plus stackPadding, so the card doesn't stick to the
    // edge. scrollColumn clamps the result at both ends.
    if (card.top() < areaTop)
        scrollColumn(position.column, card.top() - areaTop - stackPadding);
    else if (card.bottom() >= areaBottom)
        scrollColumn(position.column, card.bottom() - areaBottom + 1 + stackPadding);
    viewport()->update();
}

void KanbanBoardCanvas::focusInEvent(QFocusEvent* event)
{
    // A mouse press picks its own card in mousePressEvent, so no card is chosen for it here.
    QAbstractScrollArea::focusInEvent(event);
    // The keyboard arrives on the card it left, else on the first card.
    if (event->reason() != Qt::MouseFocusReason && (!focusedCard_ || !positionOf(*focusedCard_)))
        if (const auto first = firstCard())
            focusCard(*first);
    viewport()->update();
}

void KanbanBoardCanvas::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void KanbanBoardCanvas::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Empty when no card is focused or when its id is gone from the columns; arrows then begin at
    // the first card, and Return is left to the base class.
    const auto current = focusedCard_ ? positionOf(*focusedCard_) : std::nullopt;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        if (current) {
            if (!event->isAutoRepeat())
                reveal(*focusedCard_);
            event->accept();
            return;
        }
    } else if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right
               || key == Qt::Key_Home || key == Qt::Key_End) {
        const auto next = current ? stepFrom(*current, key) : firstCard();
        if (next)
            focusCard(*next);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Without a position the menu comes back empty. An opened menu deletes itself on close; one that
// isn't shown has to be deleted by the caller, as contextMenuEvent does, or it stays until the
// canvas goes.
QMenu* KanbanBoardCanvas::contextMenuFor(std::optional<CardPosition> position)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (position) {
        // The action holds the id rather than the position, which could point to another card if
        // the columns changed while the menu is open.
        const std::int64_t id = columns_[position->column].cards[position->card].id;
        menu->addAction(QStringLiteral("Show on Canvas"), this, [this, id] { reveal(id); });
    }
    return menu;
}

void KanbanBoardCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard (the Menu key, Shift+F10) the menu is the focused
    // card's and opens at it, wherever the pointer is.
    const bool byKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    const std::optional<CardPosition> position = byKeyboard ? (focusedCard_ ? positionOf(*focusedCard_) : std::nullopt)
                                                            : cardAt(event->pos());
    QMenu* menu = contextMenuFor(position); // viewport coordinates
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    // A menu with entries implies that position is set, so it can be dereferenced here.
    menu->popup(byKeyboard ? viewport()->mapToGlobal(cardRect(*position).center()) : event->globalPos());
}

void KanbanBoardCanvas::reveal(std::int64_t id)
{
    if (onReveal_)
        onReveal_(id);
}

} // namespace zuvo
