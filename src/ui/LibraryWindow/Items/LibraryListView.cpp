/*
 * Lays out the list by arithmetic: row positions, hit tests and the total height come from the
 * header height and a fixed pitch per row, with no stored rectangles. Painting and pointer
 * handling both go through itemRect, so what is drawn and what is hit agree. The column set and
 * the star flag live in the delegate, and the view reads them back from there.
 */
#include "ui/LibraryWindow/Items/LibraryListView.h"

#include "ui/LibraryWindow/Items/LibraryBoardInteraction.h"
#include "ui/LibraryWindow/Items/LibraryBoardsModel.h"
#include "ui/LibraryWindow/Painting/LibraryItemPainting.h"

#include <algorithm>

namespace zuvo {

namespace {
constexpr int top = LibraryRowDelegate::headerHeight + LibraryRowDelegate::rowSpacing;
constexpr int pitch = LibraryRowDelegate::rowHeight + LibraryRowDelegate::rowSpacing;
} // namespace

LibraryListView::LibraryListView(LibraryBoardsModel& model, LibraryBoardInteraction& interaction, QWidget* parent)
    : LibraryItemsView(model, interaction, parent)
{
    setAccessibleName(QStringLiteral("Boards"));
    // Called here because virtual calls made in the base constructor would not reach this class's
    // contentHeight.
    layoutChanged();
}

void LibraryListView::setColumns(const LibraryColumns& columns)
{
    if (columns == delegate_.columns())
        return;
    delegate_.setColumns(columns);
    update();
}

void LibraryListView::setShowsStar(bool shows)
{
    if (shows == delegate_.showsStar())
        return;
    delegate_.setShowsStar(shows);
    buttonsChanged();
}

QRect LibraryListView::itemRect(int row) const
{
    return QRect(0, top + row * pitch, width(), LibraryRowDelegate::rowHeight);
}

int LibraryListView::rowAt(const QPoint& point) const
{
    if (point.y() < top || point.x() < 0 || point.x() >= width())
        return -1;
    // The pitch is 64, so y = 100 gives row 0, whose rectangle covers 40 to 99; the test below
    // then rejects the point as lying in the gap.
    const int row = (point.y() - top) / pitch;
    if (row >= model().rowCount() || !roundedRectContains(itemRect(row), 8, point))
        return -1;
    return row;
}

std::pair<int, int> LibraryListView::rowsIn(const QRect& rect) const
{
    const int count = model().rowCount();
    const int first = std::max(0, (rect.top() - top) / pitch);
    const int last = std::max(0, (rect.bottom() - top) / pitch + 1);
    // Clamping to the count gives an empty range for an empty model.
    return {std::min(count, first), std::min(count, last)};
}

int LibraryListView::contentHeight() const
{
    const int rows = model().rowCount();
    // The last row keeps no spacing below it: three rows give 36 + 192 = 228, just where row 2
    // ends.
    return LibraryRowDelegate::headerHeight + rows * pitch;
}

void LibraryListView::paintHeader(QPainter& painter) const
{
    delegate_.paintHeader(painter, QRect(0, 0, width(), LibraryRowDelegate::headerHeight));
}

QRect LibraryListView::partRect(int row, Part part) const
{
    if (row < 0 || row >= model().rowCount())
        return {};
    switch (part) {
    case Part::star:
        return delegate_.showsStar() ? starButtonRect(row) : QRect();
    case Part::more:
        return moreButtonRect(row);
    case Part::board:
        break;
    }
    return {};
}

} // namespace zuvo
