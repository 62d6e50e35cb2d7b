#pragma once
// The painted strip of the kanban overview: columns 260 pixels wide side by
// side, scrolling sideways, each with a header (swatch, title, card count) and
// its cards (swatch and up to six lines of text), scrolling on its own. Only
// the columns and cards in view are drawn, and a column's card heights are
// measured the first time it comes into view. A card leads back to its item:
// double-click, Return or Space on the focused card, "Show on Canvas", or the
// default action of its accessible element (KanbanBoardAccessible). The
// keyboard arrives on a card (the first one, or the one it left); the arrows
// move it within a column and across columns, Home and End to a column's ends.
#include "core/BoardWindow/Overview/KanbanColumn.h"

#include <QAbstractScrollArea>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QMenu;

namespace zuvo {

class KanbanBoardCanvas final : public QAbstractScrollArea {
    Q_OBJECT

public:
    using Reveal = std::function<void(std::int64_t itemID)>;

    static constexpr int columnWidth = 260;
    static constexpr int columnSpacing = 8;
    static constexpr int stripPadding = 8;
    static constexpr int columnPadding = 4;
    static constexpr int headerHeight = 24;
    static constexpr int cardSpacing = 4;
    static constexpr int cardPadding = 4;
    static constexpr int stackPadding = 2;
    static constexpr int maxCardLines = 6;

    explicit KanbanBoardCanvas(Reveal onReveal, QWidget* parent = nullptr);

    void setColumns(std::vector<KanbanColumn> columns);
    const std::vector<KanbanColumn>& columns() const { return columns_; }

    struct CardPosition {
        std::size_t column = 0;
        std::size_t card = 0;
        bool operator==(const CardPosition&) const = default;
    };
    // In viewport coordinates.
    QRect columnRect(std::size_t column) const;
    QRect cardRect(CardPosition position);
    std::optional<CardPosition> cardAt(QPoint viewportPoint);
    std::optional<std::int64_t> focusedCard() const { return focusedCard_; }
    void setFocusedCard(std::optional<std::int64_t> id);
    // The context menu of a card (for tests); none for empty space.
    QMenu* contextMenuFor(std::optional<CardPosition> position);
    // Cards measured so far (columns come into view lazily).
    std::size_t measuredCards() const;
    // How many cards the last paint drew.
    std::size_t lastPaintedCards() const { return lastPaintedCards_; }
    // Leads back to the card's item on the canvas.
    void reveal(std::int64_t id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Metrics {
        std::vector<int> tops; // card tops from the card area's top, one past the end = content height
        bool measured = false;
    };

    void measure(std::size_t column);
    int cardAreaHeight() const;
    int contentHeight(std::size_t column);
    void scrollColumn(std::size_t column, int delta);
    void updateScrollBars();
    void paintColumn(QPainter& painter, std::size_t column);
    std::optional<CardPosition> positionOf(std::int64_t id) const;
    std::optional<CardPosition> firstCard() const;
    // The card a navigation key leads to from a card, or none.
    std::optional<CardPosition> stepFrom(CardPosition from, int key) const;
    // Gives a card the keyboard focus and scrolls it into view.
    void focusCard(CardPosition position);

    Reveal onReveal_;
    std::vector<KanbanColumn> columns_;
    std::vector<Metrics> metrics_;
    std::vector<int> offsets_; // vertical scroll of each column
    std::optional<std::int64_t> focusedCard_;
    std::size_t lastPaintedCards_ = 0;
};

} // namespace zuvo
