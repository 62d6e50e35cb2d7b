#pragma once
// The library's shown boards as cards in a grid of equal flexible columns,
// 16 pixels apart in both directions. The boards pane sets the column count
// from its measured width.
#include "ui/LibraryWindow/Items/LibraryItemsView.h"
#include "ui/LibraryWindow/Items/LibraryTileDelegate.h"

namespace zuvo {

class LibraryGridView : public LibraryItemsView {
    Q_OBJECT

public:
    LibraryGridView(LibraryBoardsModel& model, LibraryBoardInteraction& interaction, QWidget* parent = nullptr);

    int columnCount() const { return columnCount_; }
    void setColumnCount(int count);
    void setShowsStar(bool shows) override;

    QRect itemRect(int row) const override;
    int rowAt(const QPoint& point) const override;
    std::pair<int, int> rowsIn(const QRect& rect) const override;
    int contentHeight() const override;
    QRect partRect(int row, Part part) const override;

protected:
    QString itemToolTip(int row) const override;

public:
protected:
    QStyledItemDelegate& delegate() const override { return const_cast<LibraryTileDelegate&>(delegate_); }

private:
    double columnWidth() const;

    LibraryTileDelegate delegate_;
    int columnCount_ = 3;
};

} // namespace zuvo
