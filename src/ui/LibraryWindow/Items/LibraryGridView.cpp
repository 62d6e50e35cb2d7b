/*
 * Places the cards by arithmetic alone: a row number gives a line and a column, and the same sums
 * run backwards turn a point or a rectangle into rows. The base view uses these answers for
 * painting, hit testing and its fixed height. Widths follow the widget's current width, while the
 * height depends just on the number of boards and columns, so a change of the column count needs
 * layoutChanged() and a change of width does not.
 */
#include "ui/LibraryWindow/Items/LibraryGridView.h"

#include "ui/LibraryWindow/Items/LibraryBoardInteraction.h"
#include "ui/LibraryWindow/Items/LibraryBoardsModel.h"
#include "ui/LibraryWindow/Painting/LibraryItemPainting.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {
// The distance from the top of one line of cards to the top of the next.
constexpr int pitch = LibraryTileDelegate::cardHeight + LibraryTileDelegate::spacing;
}

LibraryGridView::LibraryGridView(LibraryBoardsModel& model, LibraryBoardInteraction& interaction, QWidget* parent)
    : LibraryItemsView(model, interaction, parent)
{
    setAccessibleName(QStringLiteral("Boards"));
    // Called here because the base constructor could not reach this class's contentHeight() and
    // partRect().
    layoutChanged();
}

void LibraryGridView::setColumnCount(int count)
{
    // The count is used as a divisor, so it must stay at least 1.
    count = std::max(1, count);
    if (count == columnCount_)
        return;
    columnCount_ = count;
    layoutChanged();
}

void LibraryGridView::setShowsStar(bool shows)
{
    if (shows == delegate_.showsStar())
        return;
    delegate_.setShowsStar(shows);
    // The star does not alter the card's size, so no new layout is needed; the base moves keyboard
    // focus off a star that went away.
    buttonsChanged();
}

double LibraryGridView::columnWidth() const
{
    const double available = width() - LibraryTileDelegate::spacing * (columnCount_ - 1);
    // The floor keeps the width positive when the widget is narrower than its gaps.
    return std::max(10.0, available / columnCount_);
}

QRect LibraryGridView::itemRect(int row) const
{
    const int line = row / columnCount_;
    const int column = row % columnCount_;
    const double w = columnWidth();
    const double left = column * (w + LibraryTileDelegate::spacing);
    // Both edges are rounded, not the width, so rounding errors do not add up. With width 600, 3
    // columns and gaps of 16, cards start at 0, 205 and 411 and are 189, 190 and 189 wide, ending
    // exactly at 600.
    return QRect(static_cast<int>(std::round(left)), line * pitch,
                 static_cast<int>(std::round(left + w) - std::round(left)), LibraryTileDelegate::cardHeight);
}

int LibraryGridView::rowAt(const QPoint& point) const
{
    // Integer division rounds towards zero, so a slightly negative point would otherwise land in
    // the first line or column.
    if (point.y() < 0 || point.x() < 0)
        return -1;
    const int line = point.y() / pitch;
    const double w = columnWidth();
    const int column = static_cast<int>(point.x() / (w + LibraryTileDelegate::spacing));
    // Without this, a point right of the last column would count as the first card of the next
    // line.
    if (column >= columnCount_)
        return -1;
    const int row = line * columnCount_ + column;
    // A point in a gap still gets the row before the gap; the test against the card's rounded
    // shape rejects it, and the cut-off corners too.
    if (row >= model().rowCount() || !roundedRectContains(itemRect(row), 8, point))
        return -1;
    return row;
}

std::pair<int, int> LibraryGridView::rowsIn(const QRect& rect) const
{
    const int count = model().rowCount();
    const int firstLine = std::max(0, rect.top() / pitch);
    const int lastLine = std::max(0, rect.bottom() / pitch);
    return {std::min(count, firstLine * columnCount_), std::min(count, (lastLine + 1) * columnCount_)};
}

int LibraryGridView::contentHeight() const
{
    // Rounds up, so 7 boards in 3 columns take 3 lines. The last line has no gap below it, and an
    // empty grid is 0 high rather than negative.
    const int lines = (model().rowCount() + columnCount_ - 1) / columnCount_;
    return lines == 0 ? 0 : lines * pitch - LibraryTileDelegate::spacing;
}

QRect LibraryGridView::partRect(int row, Part part) const
{
    // An empty rectangle tells the base view that the button is not there; for Part::more that is
    // the answer on each card.
    if (part != Part::star || !delegate_.showsStar() || row < 0 || row >= model().rowCount())
        return {};
    return LibraryTileDelegate::starRect(itemRect(row));
}

// The short subtitle is non-empty just for boards with missing files, so other cards get no
// tooltip.
QString LibraryGridView::itemToolTip(int row) const
{
    // The card may show the missing-files hint shortened.
    return model().index(row).data(LibraryBoardsModel::ShortSubtitleRole).toString().isEmpty()
               ? QString()
               : model().index(row).data(LibraryBoardsModel::SubtitleRole).toString();
}

} // namespace zuvo
