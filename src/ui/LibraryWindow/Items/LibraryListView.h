/*
 * Declares the list form of the items view, which holds its row delegate by value and takes both
 * drawing and button geometry from it.
 */
#pragma once
// The library's shown boards as rows under a column header. Which optional
// columns show (Space, Last opened) follows the pane's width.
#include "ui/LibraryWindow/Items/LibraryItemsView.h"
#include "ui/LibraryWindow/Items/LibraryRowDelegate.h"

namespace zuvo {

class LibraryListView : public LibraryItemsView {
    Q_OBJECT

public:
    LibraryListView(LibraryBoardsModel& model, LibraryBoardInteraction& interaction, QWidget* parent = nullptr);

    const LibraryColumns& columns() const { return delegate_.columns(); }
    void setColumns(const LibraryColumns& columns);
    void setShowsStar(bool shows) override;

    QRect itemRect(int row) const override;
    int rowAt(const QPoint& point) const override;
    std::pair<int, int> rowsIn(const QRect& rect) const override;
    int contentHeight() const override;
    QRect partRect(int row, Part part) const override;
    // Neither button helper checks the row or the star flag; partRect does both, so prefer it when
    // the row may be out of range.
    QRect moreButtonRect(int row) const { return LibraryRowDelegate::moreRect(itemRect(row)); }
    QRect starButtonRect(int row) const { return LibraryRowDelegate::starRect(itemRect(row)); }

protected:
    // The base wants a mutable delegate from a const method, hence the cast.
    QStyledItemDelegate& delegate() const override { return const_cast<LibraryRowDelegate&>(delegate_); }
    void paintHeader(QPainter& painter) const override;

private:
    LibraryRowDelegate delegate_;
};

} // namespace zuvo
