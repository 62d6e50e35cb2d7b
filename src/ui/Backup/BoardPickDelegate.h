#pragma once
// Draws the picking step's flat rows as a tree would: board rows indented
// under their space's header row, the checkbox and its hit area moved with them.
#include <QStyledItemDelegate>

namespace zuvo {

class BoardPickModel;

class BoardPickDelegate final : public QStyledItemDelegate {
public:
    static constexpr int boardIndent = 20;

    BoardPickDelegate(const BoardPickModel* model, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QStyleOptionViewItem indented(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    const BoardPickModel* model_;
};

} // namespace zuvo
