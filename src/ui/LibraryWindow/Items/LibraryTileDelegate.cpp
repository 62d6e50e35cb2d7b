/*
 * Paints a grid card from top to bottom: background and border, the icon tile, then a text row
 * that shares its width with the star. textRow is the common base for the text and for starRect,
 * so the star's painted place and the rectangle given to callers stay the same. All positions
 * derive from the card rectangle and the fixed tile height.
 */
#include "ui/LibraryWindow/Items/LibraryTileDelegate.h"

#include "ui/Style/Typography.h"
#include "ui/LibraryWindow/Items/BoardIconView.h"
#include "ui/LibraryWindow/Items/BoardStarButton.h"
#include "ui/LibraryWindow/Items/LibraryBoardsModel.h"
#include "ui/LibraryWindow/Painting/LibraryItemPainting.h"
#include "ui/LibraryWindow/Painting/LibraryWindowPalette.h"

#include <QPainter>

namespace zuvo {

namespace {

constexpr int padding = 8;

// What remains of the card below the tile. A card 171 high at y = 0 has its inner area at 8 to
// 162, so the text row starts at 8 + 110 + 8 = 126 and is 37 high; the final + 1 is there because
// bottom() is inclusive.
QRect textRow(const QRect& card)
{
    const QRect inner = card.adjusted(padding, padding, -padding, -padding);
    return QRect(inner.left(), inner.top() + LibraryTileDelegate::tileHeight + 8, inner.width(),
                 inner.bottom() - (inner.top() + LibraryTileDelegate::tileHeight + 8) + 1);
}

} // namespace

QRect LibraryTileDelegate::starRect(const QRect& card)
{
    const QRect row = textRow(card);
    return QRect(row.right() - 23, row.center().y() - 11, 24, 24);
}

void LibraryTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect card = option.rect;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    fillRoundedRect(*painter, card, 12, libraryColor(selected ? PaletteColor::selected : PaletteColor::surface));
    // A selected card without keyboard focus keeps the thin border and shows its selection by the
    // fill alone.
    if (selected && focused)
        strokeRoundedRectInside(*painter, card, 12, libraryAccentColor(), 2);
    else
        strokeRoundedRectInside(*painter, card, 12, libraryColor(PaletteColor::border), 1);

    const QRect inner = card.adjusted(padding, padding, -padding, -padding);
    const QRect tile(inner.left(), inner.top(), inner.width(), tileHeight);
    fillRoundedRect(*painter, tile, 8, libraryColor(PaletteColor::panel));
    BoardIconView::paint(*painter, tile, index.data(LibraryBoardsModel::IDRole).toUuid(),
                         index.data(LibraryBoardsModel::MissingRole).toBool(), 36);

    QRect text = textRow(card);
    if (showsStar_) {
        const bool starred = index.data(LibraryBoardsModel::StarredRole).toBool();
        BoardStarButton::paint(*painter, starRect(card), starred);
        // Ends the text short of the star so a long title cannot run under it: in a card 300 wide
        // the star starts at 268 and the text ends at 260. Without the star the text keeps the
        // full width.
        text.setRight(starRect(card).left() - 8);
    }
    paintTitleAndSubtitle(*painter, text, index.data(Qt::DisplayRole).toString(),
                          index.data(LibraryBoardsModel::SubtitleRole).toString(),
                          index.data(LibraryBoardsModel::ShortSubtitleRole).toString());
    painter->restore();
}

QSize LibraryTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), cardHeight};
}

} // namespace zuvo
