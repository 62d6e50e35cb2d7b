/*
 * Shows the overview rows in a table with two-line text cells, colour swatches and column widths
 * shared out from the space available. A header click goes through the table model to the overview
 * model's sort order, whose change signal then updates the header's arrow. Double click, Return
 * and the context menu all end in reveal(), which turns a row into an item ID for the callback. A
 * delegate paints the cell contents, leaving the backgrounds to the style.
 */
#include "ui/BoardWindow/Overview/BoardTableView.h"

#include "core/BoardWindow/Overview/BoardOverviewViewModel.h"
#include "ui/BoardWindow/Overview/BoardTableModel.h"
#include "ui/BoardWindow/Overview/ColorSwatch.h"
#include "ui/BoardWindow/Overview/TableColumnWidths.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/ShownTextPrefix.h"
#include "ui/Style/Typography.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <algorithm>
#include <iterator>

namespace zuvo {

namespace {

constexpr int cellPadding = 6;
// Widths per column in pixels, indexed by BoardTableModel::Column. Both arrays need one entry for
// each column, in the enum's order.
constexpr int minimum[] = {200, 80, 100, 100};
constexpr int ideal[] = {420, 100, 180, 130};
static_assert(std::size(minimum) == BoardTableModel::columnCount_);

// Text in at most two lines, the second elided; the colour column with its swatch.
class OverviewCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // With the text cleared, the style paints just the background, such as selection and
        // alternating colour. The text follows by hand below, since it would otherwise appear
        // twice.
        background.text.clear();
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

        painter->save();
        painter->setPen(paletteQColor(PaletteColor::ink));
        painter->setFont(option.font);
        QRect area = option.rect.adjusted(cellPadding, 0, -cellPadding, 0);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (index.column() == BoardTableModel::colorColumn) {
            const QColor swatch = index.data(BoardTableModel::swatchColorRole).value<QColor>();
            std::optional<RGBA> color;
            if (swatch.isValid())
                color = RGBA{swatch.redF(), swatch.greenF(), swatch.blueF(), 1};
            // QRect::center() names a whole pixel, and the added 0.5 moves to the middle of that
            // pixel before half the swatch's side is taken off.
            ColorSwatch::paint(*painter, QPointF(area.left(), area.center().y() - ColorSwatch::side / 2.0 + 0.5),
                               color);
            // setLeft() keeps the right edge, so the text area shrinks by the swatch and its gap
            // instead of sliding out of the cell.
            area.setLeft(area.left() + ColorSwatch::side + 4);
        }
        const int lines = index.column() == BoardTableModel::textColumn ? 2 : 1;
        drawLines(*painter, area, text, lines);
        painter->restore();
    }

    // Draws the text in at most `maxLines` lines, centred vertically as a block.
    static void drawLines(QPainter& painter, const QRect& area, const QString& text, int maxLines)
    {
        const QFontMetrics metrics(painter.font());
        // A cell shows a line or two: only their text is laid out and elided.
        QString flat = shownTextPrefix(text, metrics, area.width(), maxLines);
        // QTextLayout breaks lines at the Unicode line separator, not at a plain newline.
        flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(flat, painter.font());
        QTextOption textOption;
        textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(textOption);
        layout.beginLayout();
        QStringList shown;
        while (shown.size() < maxLines) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(area.width());
            const bool last = shown.size() == maxLines - 1;
            // The last line takes all the remaining text, not just what fits, because elidedText()
            // adds an ellipsis only to text that is too wide. With one line allowed, the first
            // line is already the last and gets the whole text.
            const QString part = last ? flat.mid(line.textStart()) : flat.mid(line.textStart(), line.textLength());
            shown << (last ? metrics.elidedText(QString(part).replace(QChar::LineSeparator, QLatin1Char(' ')),
                                                Qt::ElideRight, area.width())
                           : part.trimmed());
        }
        layout.endLayout();
        const int height = int(shown.size()) * metrics.lineSpacing();
        // Uses the number of lines really laid out. With a line spacing of 17 the row is 2 * 17 +
        // 8 = 42 high, so two lines start 4 below the top and a single line starts (42 - 17) / 2 =
        // 12 below it.
        int y = area.top() + (area.height() - height) / 2;
        for (const QString& line : shown) {
            painter.drawText(QRect(area.left(), y, area.width(), metrics.lineSpacing()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
            y += metrics.lineSpacing();
        }
    }
};

} // namespace

BoardTableView::BoardTableView(BoardOverviewViewModel& model, Reveal onReveal, QWidget* parent)
    : QTableView(parent), model_(new BoardTableModel(model, this)), onReveal_(std::move(onReveal))
{
    setModel(model_);
    setAccessibleName(QStringLiteral("Board items"));
    setItemDelegate(new OverviewCellDelegate(this));
    setFont(Typography::body().font);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setWordWrap(true);
    setFrameShape(QFrame::NoFrame);
    verticalHeader()->hide();
    // Measured after setFont() above, so that the fixed row height fits two lines of the font the
    // cells use.
    const int lineSpacing = QFontMetrics(font()).lineSpacing();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(2 * lineSpacing + 8);

    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(true);
    // The view's built-in sorting is not switched on; the click handler and showSortIndicator() do
    // its work instead.
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(false);
    // The header knows one minimum for every column: the smallest of them, and
    // each column is held at its own as the user drags its edge.
    header->setMinimumSectionSize(*std::min_element(std::begin(minimum), std::end(minimum)));
    // Ideal widths until the view is laid out at its real width.
    for (int column = 0; column < BoardTableModel::columnCount_; ++column)
        header->resizeSection(column, ideal[column]);
    // resizeSection() emits this signal again from inside the handler. The second pass carries
    // exactly the minimum, fails the `<` test and ends there. Dragging the text column to 150, for
    // example, puts it back to 200.
    connect(header, &QHeaderView::sectionResized, this, [header](int column, int, int size) {
        if (column >= 0 && column < BoardTableModel::columnCount_ && size < minimum[column])
            header->resizeSection(column, minimum[column]);
    });

    // Sorting begins with the user's first choice of a column; until then the
    // rows stay in reading order.
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        const auto current = model_->sortColumn();
        // A click on the column already sorted ascending turns it to descending; other clicks sort
        // ascending. Repeated clicks on one column thus alternate, and moving to another column
        // starts with ascending.
        const Qt::SortOrder order = current && current->first == column && current->second == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        model_->sort(column, order);
    });
    connect(&model, &BoardOverviewViewModel::sortOrderChanged, this, &BoardTableView::showSortIndicator);
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { reveal(index.row()); });
    showSortIndicator();
}

void BoardTableView::showSortIndicator()
{
    const auto sorted = model_->sortColumn();
    horizontalHeader()->setSortIndicatorShown(sorted.has_value());
    if (sorted)
        horizontalHeader()->setSortIndicator(sorted->first, sorted->second);
}

// Shares out the viewport's width, which leaves out a visible vertical scroll bar. It starts from
// the fixed minimum and ideal widths, so widths the user has dragged last only until the next
// resize.
void BoardTableView::shareWidth()
{
    std::vector<TableColumnWidth> columns;
    for (int column = 0; column < BoardTableModel::columnCount_; ++column)
        columns.push_back({minimum[column], ideal[column]});
    const std::vector<int> widths = shareTableColumnWidths(viewport()->width(), columns);
    for (int column = 0; column < BoardTableModel::columnCount_; ++column)
        horizontalHeader()->resizeSection(column, widths[static_cast<size_t>(column)]);
}

void BoardTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    shareWidth();
}

void BoardTableView::reveal(int row)
{
    // Does nothing for a row outside the list or when no callback was given.
    if (const auto id = model_->itemID(row); id && onReveal_)
        onReveal_(*id);
}

void BoardTableView::keyPressEvent(QKeyEvent* event)
{
    // Without a current row the key goes on to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        reveal(currentIndex().row());
        return;
    }
    QTableView::keyPressEvent(event);
}

void BoardTableView::showEvent(QShowEvent* event)
{
    // A switch from another mode or from the empty state starts afresh.
    if (selectionModel())
        selectionModel()->clear();
    QTableView::showEvent(event);
}

// Builds the menu without showing it. It deletes itself when closed, so a caller that never opens
// it has to delete it. For a row with no item the menu comes back empty.
QMenu* BoardTableView::contextMenuForRow(int row)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (model_->itemID(row))
        menu->addAction(QStringLiteral("Show on Canvas"), this, [this, row] { reveal(row); });
    return menu;
}

void BoardTableView::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard (the Menu key, Shift+F10) the menu is the current
    // row's and opens at it, wherever the pointer is.
    const bool byKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    const QModelIndex index = byKeyboard ? currentIndex() : indexAt(event->pos());
    QMenu* menu = contextMenuForRow(index.isValid() ? index.row() : -1);
    // An empty menu is never opened and so never closes, which is why it is deleted by hand.
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    // visualRect() is in viewport coordinates, so the viewport does the mapping to the screen.
    // popup() returns at once, and the menu outlives this call until it closes.
    menu->popup(byKeyboard ? viewport()->mapToGlobal(visualRect(index).center()) : event->globalPos());
}

} // namespace zuvo
