/*
 * Divides a row into columns and paints it, and paints the header from the same division so that
 * the titles stand above their values. rowColumns works inwards from the right edge, then caps the
 * name and pulls the optional columns back beside it. The button squares come from moreRect and
 * starRect, which depend only on the row rectangle, so the view can hit-test them without
 * painting.
 */
#include "ui/LibraryWindow/Items/LibraryRowDelegate.h"

#include "ui/Style/AppIcon.h"
#include "ui/Style/Typography.h"
#include "ui/LibraryWindow/Items/BoardIconView.h"
#include "ui/LibraryWindow/Items/BoardStarButton.h"
#include "ui/LibraryWindow/Items/LibraryBoardsModel.h"
#include "ui/LibraryWindow/Painting/LibraryItemPainting.h"
#include "ui/LibraryWindow/Painting/LibraryWindowPalette.h"

#include <QPainter>

#include <algorithm>

namespace zuvo {

namespace {

constexpr int padding = 8;
constexpr int gap = 16;
// Room kept free for the two buttons, which take 24 + 8 + 24 = 56 of it; change it together with
// moreRect and starRect.
constexpr int rightPartWidth = 64;
constexpr int spaceWidth = 140;
constexpr int lastOpenedWidth = 120;
// On very wide panes the leading part (a row's icon and name, the header's
// Name) stops growing and the Space and Last opened columns stay beside it;
// only the row's buttons keep to the far edge. A row's name is at most 640 wide.
constexpr int leadingMaximumWidth = 32 + gap + 640;

} // namespace

// For a row 1200 wide at x = 0 with both columns and an icon, the button part starts at 1128, Last
// opened at 992 and Space at 836. The name is capped at 696 instead of 820, so both columns move
// left by 124, to 868 and 712. At a width of 1000 the name would end at 620, below the cap, and
// nothing moves.
LibraryRowDelegate::RowColumns LibraryRowDelegate::rowColumns(const QRect& row, const LibraryColumns& columns,
                                                              int iconWidth)
{
    const QRect inner = row.adjusted(padding, 0, -padding, 0);
    // A hidden column keeps its null rectangle, so callers check the column flags before drawing
    // it.
    RowColumns c;
    c.right = QRect(inner.right() - rightPartWidth + 1, inner.top(), rightPartWidth, inner.height());
    int right = c.right.left() - gap; // first pixel past the left part
    if (columns.showsLastOpened) {
        c.lastOpened = QRect(right - lastOpenedWidth, inner.top(), lastOpenedWidth, inner.height());
        right = c.lastOpened.left() - gap;
    }
    if (columns.showsSpace) {
        c.space = QRect(right - spaceWidth, inner.top(), spaceWidth, inner.height());
        right = c.space.left() - gap;
    }
    int left = inner.left();
    if (iconWidth > 0) {
        c.icon = QRect(left, inner.top(), iconWidth, inner.height());
        // QRect::right() is the last pixel inside, so one is added before the gap: an icon at 8 to
        // 39 puts the name at 56.
        left = c.icon.right() + 1 + gap;
    }
    // Capped from the row's leading edge, not from the name, so the header,
    // which has no icon, puts Space and Last opened where its rows do.
    const int leadingRight = std::min(right, inner.left() + leadingMaximumWidth);
    // On a pane too narrow for the fixed columns the name shrinks to zero width rather than going
    // negative.
    c.text = QRect(left, inner.top(), std::max(0, leadingRight - left), inner.height());
    // The optional columns follow the name column directly.
    const int shift = right - leadingRight;
    if (shift > 0) {
        c.space.translate(-shift, 0);
        c.lastOpened.translate(-shift, 0);
    }
    return c;
}

QRect LibraryRowDelegate::moreRect(const QRect& row)
{
    const QRect inner = row.adjusted(padding, 0, -padding, 0);
    // Subtracting 23 makes the 24 pixel square end exactly on the inner right edge. A row at y 40
    // to 99 has its centre at 69, so the square covers 58 to 81, with 18 pixels above and below.
    return QRect(inner.right() - 23, row.center().y() - 11, 24, 24);
}

QRect LibraryRowDelegate::starRect(const QRect& row) { return moreRect(row).translated(-24 - 8, 0); }

void LibraryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect row = option.rect;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Selection wins over hover, so a selected row does not change under the pointer.
    if (selected)
        fillRoundedRect(*painter, row, 8, libraryColor(PaletteColor::selected));
    else if (hovered)
        fillRoundedRect(*painter, row, 8, libraryColor(PaletteColor::panel));
    if (selected && option.state.testFlag(QStyle::State_HasFocus))
        strokeRoundedRectInside(*painter, row, 8, libraryAccentColor(), 2);

    // The width of 32 must match the icon share in leadingMaximumWidth, or the name's limit of 640
    // shifts.
    const RowColumns c = rowColumns(row, columns_, 32);
    BoardIconView::paint(*painter, c.icon, index.data(LibraryBoardsModel::IDRole).toUuid(),
                         index.data(LibraryBoardsModel::MissingRole).toBool(), 20);
    paintTitleAndSubtitle(*painter, c.text, index.data(Qt::DisplayRole).toString(),
                          index.data(LibraryBoardsModel::SubtitleRole).toString(),
                          index.data(LibraryBoardsModel::ShortSubtitleRole).toString());
    const QFont& body = Typography::body().font;
    const QColor secondary = libraryColor(PaletteColor::inkSecondary);
    if (columns_.showsSpace)
        paintElidedText(*painter, c.space, index.data(LibraryBoardsModel::SpaceNameRole).toString(), body, secondary);
    if (columns_.showsLastOpened)
        paintElidedText(*painter, c.lastOpened, index.data(LibraryBoardsModel::LastOpenedRole).toString(), body,
                        secondary);
    if (showsStar_)
        BoardStarButton::paint(*painter, starRect(row), index.data(LibraryBoardsModel::StarredRole).toBool());
    // The vertical ellipsis: the horizontal one turned a quarter about its centre.
    const QRectF more = moreRect(row);
    // This comes last because the rotation stays on the painter until restore; anything placed in
    // row coordinates has to be drawn before it.
    painter->translate(more.center());
    painter->rotate(90);
    painter->translate(-more.center());
    AppIcon::paint(*painter, more, QStringLiteral("view-more"), libraryColor(PaletteColor::ink), 17);
    painter->restore();
}

void LibraryRowDelegate::paintHeader(QPainter& painter, const QRect& rect) const
{
    // With no icon the Name title starts at the row's inner left edge, above the icons.
    const RowColumns c = rowColumns(rect, columns_, 0);
    const QFont& body = Typography::body().font;
    const QColor ink = libraryColor(PaletteColor::ink);
    paintElidedText(painter, c.text, QStringLiteral("Name"), body, ink);
    if (columns_.showsSpace)
        paintElidedText(painter, c.space, QStringLiteral("Space"), body, ink);
    if (columns_.showsLastOpened)
        paintElidedText(painter, c.lastOpened, QStringLiteral("Last opened"), body, ink);
}

QSize LibraryRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), rowHeight};
}

} // namespace zuvo
