#pragma once
// Draws one row of the library list (icon, title and subtitle, the optional
// Space and Last opened columns, the star button and the "More actions"
// button) and the list's column header. The row's look follows the option's
// state: selected, hovered (State_MouseOver) and keyboard focus.
#include "core/LibraryWindow/LibraryPaneLayout.h"

#include <QStyledItemDelegate>

namespace zuvo {

class LibraryRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int rowHeight = 60;
    static constexpr int rowSpacing = 4;
    static constexpr int headerHeight = 36;

    void setColumns(const LibraryColumns& columns) { columns_ = columns; }
    const LibraryColumns& columns() const { return columns_; }
    void setShowsStar(bool shows) { showsStar_ = shows; }
    bool showsStar() const { return showsStar_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintHeader(QPainter& painter, const QRect& rect) const;

    static QRect moreRect(const QRect& row);
    static QRect starRect(const QRect& row);

    // The parts of a row (iconWidth 32) or of the header (0), left to right.
    struct RowColumns {
        QRect icon, text, space, lastOpened, right;
    };
    static RowColumns rowColumns(const QRect& row, const LibraryColumns& columns, int iconWidth);

private:
    LibraryColumns columns_;
    bool showsStar_ = true;
};

} // namespace zuvo
