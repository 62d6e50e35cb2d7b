#pragma once
// Draws one card of the library grid: the icon tile, the title and subtitle,
// and the star button outside the Trash. The card's look follows the option's
// state: selected (State_Selected) and keyboard focus (State_HasFocus).
#include <QStyledItemDelegate>

namespace zuvo {

class LibraryTileDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int cardHeight = 171; // padding 8, tile 110, gap 8, two lines of text, padding 8
    static constexpr int tileHeight = 110;
    static constexpr int spacing = 16; // between columns and between rows

    void setShowsStar(bool shows) { showsStar_ = shows; }
    bool showsStar() const { return showsStar_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The star button's square in a card.
    static QRect starRect(const QRect& card);

private:
    bool showsStar_ = true;
};

} // namespace zuvo
