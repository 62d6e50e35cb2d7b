// The table and kanban overviews, the empty states and the view switcher,
// over the overview model of a small board.
#include "ui/BoardWindow/Overview/BoardKanbanView.h"
#include "ui/BoardWindow/Overview/BoardOverviewView.h"
#include "ui/BoardWindow/Overview/BoardTableModel.h"
#include "ui/BoardWindow/Overview/BoardTableView.h"
#include "ui/BoardWindow/Overview/BoardViewSwitcher.h"
#include "ui/BoardWindow/Overview/ColorSwatch.h"
#include "ui/BoardWindow/Overview/KanbanBoardCanvas.h"
#include "ui/BoardWindow/Overview/TableColumnWidths.h"
#include "ui/BoardWindow/Text/BoardWindowText.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/SegmentedControl.h"

#include "EditorFixture.h"
#include "core/BoardWindow/Overview/BoardOverviewViewModel.h"
#include "core/BoardWindow/Overview/KanbanTexts.h"
#include "core/Model/RichText/AccessibleName.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <gtest/gtest.h>

#include <numeric>

using namespace zuvo;
using namespace zuvo::bwtest;

namespace {

// Runs the table and kanban overviews, the view that swaps them and the mode switcher against a
// real overview model. A mode or grouping set on the model, or picked in a control, has to show in
// the views; a double click, key, menu entry or accessible press on a row or card has to pass its
// item id to the reveal callback, which the fixture records. The kanban canvas gets its columns
// through setColumns, so tests that use it alone set the mode first and then hand over
// model.columns(). Column width sharing, the segmented control and the colour swatch are tested
// without a board.
class OverviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = std::make_unique<BoardDocument>(fixtureBoard("Overview"), std::nullopt, BoardDocument::Writer{});
        model.attach(*document);
    }
    std::unique_ptr<BoardDocument> document;
    BoardOverviewViewModel model;
    std::vector<std::int64_t> revealed;
    // Appends each id in the order of the calls and keeps duplicates, so a test can tell one
    // reveal from two of the same item.
    BoardOverviewView::Reveal reveal = [this](std::int64_t id) { revealed.push_back(id); };
};

// Collects the displayed text of one column from top to bottom in the model's current row order.
// The list is a copy, so it has to be read again after each sort.
QStringList column(const QAbstractItemModel& model, int column)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.data(model.index(row, column)).toString();
    return values;
}

} // namespace

TEST_F(OverviewTest, TheTableListsRowsInReadingOrderUntilAColumnIsChosen)
{
    model.setMode(BoardViewMode::table);
    BoardTableView table(model, reveal);
    const QAbstractItemModel& rows = *table.model();
    ASSERT_EQ(rows.rowCount(), 8);
    EXPECT_EQ(rows.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Text"));
    EXPECT_EQ(rows.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Color"));
    EXPECT_EQ(column(rows, 0).front(), QStringLiteral("Offline library of boards"));
    EXPECT_TRUE(model.sortOrder().empty());
    EXPECT_FALSE(table.horizontalHeader()->isSortIndicatorShown());

    // Clicking "Type" sorts ascending, a second click descending.
    emit table.horizontalHeader()->sectionClicked(BoardTableModel::typeColumn);
    QStringList types = column(rows, 1);
    EXPECT_EQ(types.front(), QStringLiteral("Shape"));
    EXPECT_EQ(types.back(), QStringLiteral("Text"));
    EXPECT_TRUE(table.horizontalHeader()->isSortIndicatorShown());
    emit table.horizontalHeader()->sectionClicked(BoardTableModel::typeColumn);
    types = column(rows, 1);
    EXPECT_EQ(types.front(), QStringLiteral("Text"));
    // The second click turns the direction of the existing sort key around; it does not add a
    // second key, so the size stays 1.
    ASSERT_EQ(model.sortOrder().size(), 1u);
    EXPECT_FALSE(model.sortOrder().front().ascending);

    // Colour column: the swatch colour and the name; no colour gives a clear swatch.
    const int textRow = int(column(rows, 1).indexOf(QStringLiteral("Text")));
    EXPECT_EQ(rows.data(rows.index(textRow, 3)).toString(), QStringLiteral("No color"));
    EXPECT_FALSE(rows.data(rows.index(textRow, 3), BoardTableModel::swatchColorRole).value<QColor>().isValid());
    // The tooltip is HTML, so it is turned back into plain text before it is compared with the
    // text of the cell.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(rows.data(rows.index(0, 0), Qt::ToolTipRole).toString()).toPlainText(),
              rows.data(rows.index(0, 0)).toString());
}

TEST_F(OverviewTest, TableColumnsStartAtTheirIdealWidthsAndKeepTheirOwnMinimums)
{
    model.setMode(BoardViewMode::table);
    BoardTableView table(model, reveal);
    table.resize(1200, 400);
    QHeaderView& header = *table.horizontalHeader();
    // The three columns checked here need 700 together, well under the 1200 of the table, so none
    // has to shrink. The colour column is left out because the last column takes the spare width.
    EXPECT_EQ(header.sectionSize(BoardTableModel::textColumn), 420);
    EXPECT_EQ(header.sectionSize(BoardTableModel::typeColumn), 100);
    EXPECT_EQ(header.sectionSize(BoardTableModel::frameColumn), 180);
    // Dragged narrower than its minimum, each column stops at its own.
    const std::pair<int, int> minimums[] = {
        {BoardTableModel::textColumn, 200}, {BoardTableModel::typeColumn, 80}, {BoardTableModel::frameColumn, 100}};
    for (const auto& [column, minimum] : minimums) {
        // 10 is below every minimum in the list. QHeaderView has a single minimum section size for
        // all its sections, so these differing stops show that the table applies a limit per
        // column. The second resize, to 30 above the minimum, shows that the column can still be
        // widened afterwards.
        header.resizeSection(column, 10);
        EXPECT_EQ(header.sectionSize(column), minimum) << "column " << column;
        header.resizeSection(column, minimum + 30);
        EXPECT_EQ(header.sectionSize(column), minimum + 30) << "column " << column;
    }
}

TEST(TableColumnWidthsTest, ColumnsShareTheWidthDownToTheirMinimums)
{
    // Each pair is the minimum and then the ideal width. The minimums add up to 480 and the ideals
    // to 830, which are the bounds of the loop below.
    const std::vector<TableColumnWidth> columns{{200, 420}, {80, 100}, {100, 180}, {100, 130}};
    // The 655 case worked out: it is 175 short of the ideals, half of the 350 between 480 and 830.
    // Each column therefore gives up half of its own slack: 420 - 110, 100 - 10, 180 - 40 and 130
    // - 15.
    const struct {
        int available;
        std::vector<int> widths;
    } cases[] = {
        {830, {420, 100, 180, 130}},  // the ideals exactly
        {1200, {420, 100, 180, 500}}, // more: the last column takes it
        {480, {200, 80, 100, 100}},   // the minimums exactly
        {300, {200, 80, 100, 100}},   // less: minimums, and the table scrolls
        {655, {310, 90, 140, 115}},   // halfway: each gives up half of what it has above its minimum
    };
    for (const auto& c : cases)
        EXPECT_EQ(shareTableColumnWidths(c.available, columns), c.widths) << c.available;
    // Steps of 7 reach both ends and mostly give shares that are not whole numbers. At 487 the
    // text column is due 200 + 220 * 7 / 350 = 204.4, so the rounding must still make the widths
    // add up to the available width exactly, with no column below its minimum.
    for (int available = 480; available <= 830; available += 7) {
        const std::vector<int> widths = shareTableColumnWidths(available, columns);
        EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), available);
        for (size_t i = 0; i < columns.size(); ++i)
            EXPECT_GE(widths[i], columns[i].minimum) << available;
    }
}

TEST_F(OverviewTest, AtTheSmallestWindowEveryTableColumnIsInView)
{
    model.setMode(BoardViewMode::table);
    BoardTableView table(model, reveal);
    // 560 lies between the sum of the minimums and the sum of the ideals, so the text column has
    // to end up narrower than 420 without the table needing to scroll.
    table.resize(560, 300);
    table.show();
    QApplication::processEvents();
    const QHeaderView& header = *table.horizontalHeader();
    // Equal lengths mean that the columns neither leave a gap at the right nor run out of the
    // viewport.
    EXPECT_EQ(header.length(), table.viewport()->width());
    EXPECT_EQ(table.horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(header.sectionSize(BoardTableModel::textColumn), 200);
    EXPECT_LT(header.sectionSize(BoardTableModel::textColumn), 420);
}

TEST_F(OverviewTest, RowsAndCardsRevealTheirItem)
{
    model.setMode(BoardViewMode::table);
    BoardTableView table(model, reveal);
    table.resize(900, 500);
    // The click is on column 2, yet the id expected below is that of row 1: the row decides what
    // is revealed, whichever cell was hit.
    emit table.doubleClicked(table.model()->index(1, 2));
    QMenu* menu = table.contextMenuForRow(0);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Show on Canvas"));
    menu->actions()[0]->trigger();
    delete menu;
    // Row -1 stands for a click on no row. The result is still a menu, just without entries, and
    // the test deletes it like the one before.
    QMenu* empty = table.contextMenuForRow(-1);
    EXPECT_TRUE(empty->isEmpty());
    delete empty;
    table.setCurrentIndex(table.model()->index(2, 0));
    QTest::keyClick(&table, Qt::Key_Return);
    const auto id = [&](int row) { return *table.tableModel()->itemID(row); };
    EXPECT_EQ(revealed, (std::vector<std::int64_t>{id(1), id(0), id(2)}));

    revealed.clear();
    model.setMode(BoardViewMode::kanban);
    KanbanBoardCanvas board(reveal);
    board.resize(900, 600);
    board.setColumns(model.columns());
    ASSERT_GE(board.columns().size(), 3u);
    const QRect card = board.cardRect({1, 0});
    EXPECT_EQ(board.cardAt(card.center()), (KanbanBoardCanvas::CardPosition{1, 0}));
    // The double click reveals the card and also makes it the focused one. That is why Return
    // afterwards reveals the same id again and the list below starts with it twice.
    QTest::mouseDClick(board.viewport(), Qt::LeftButton, {}, card.center());
    EXPECT_EQ(revealed.size(), 1u);
    EXPECT_TRUE(board.focusedCard());
    QTest::keyClick(&board, Qt::Key_Return);
    EXPECT_EQ(revealed.size(), 2u);
    QMenu* cardMenu = board.contextMenuFor(KanbanBoardCanvas::CardPosition{0, 1});
    cardMenu->actions()[0]->trigger();
    delete cardMenu;
    const std::int64_t first = board.columns()[1].cards[0].id;
    const std::int64_t other = board.columns()[0].cards[1].id;
    EXPECT_EQ(revealed, (std::vector<std::int64_t>{first, first, other}));
    // Space between cards and the header hold no card.
    EXPECT_FALSE(board.cardAt(QPoint(card.center().x(), 10)));
    // QRect::bottom() is the last pixel row inside the card, so 2 further down is already in the
    // gap.
    EXPECT_FALSE(board.cardAt(QPoint(card.center().x(), card.bottom() + 2)));
}

TEST_F(OverviewTest, KanbanColumnsAndCardsReadTheirLabelsAndCardsRevealByTheirDefaultAction)
{
    model.setMode(BoardViewMode::kanban);
    KanbanBoardCanvas board(reveal);
    board.resize(900, 600);
    board.setColumns(model.columns());
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(&board);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->childCount(), int(board.columns().size()));

    const KanbanColumn& second = board.columns()[1];
    QAccessibleInterface* column = strip->child(1);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->text(QAccessible::Name),
              BoardWindowText::kanbanColumnLabel(second.title, qlonglong(second.cards.size())));
    EXPECT_EQ(column->parent(), strip);
    EXPECT_EQ(strip->indexOfChild(column), 1);
    // Child 0 of a column is its heading, so the card at index n is child n + 1.
    ASSERT_EQ(column->childCount(), 1 + int(second.cards.size()));
    QAccessibleInterface* header = column->child(0);
    EXPECT_EQ(header->role(), QAccessible::Heading);
    EXPECT_TRUE(header->text(QAccessible::Name).startsWith(second.title));

    QAccessibleInterface* card = column->child(1);
    const BoardOverviewItem& first = second.cards.front();
    EXPECT_EQ(card->text(QAccessible::Name),
              first.text + QStringLiteral(", ") + first.colorName + QStringLiteral(", in ") + second.title);
    EXPECT_EQ(card->parent(), column);
    EXPECT_EQ(card->rect().center(), board.viewport()->mapToGlobal(board.cardRect({1, 0}).center()));
    // childAt takes screen coordinates and answers with a direct child: the strip gives the column
    // at that point, and the column in turn gives the card.
    EXPECT_EQ(strip->childAt(card->rect().center().x(), card->rect().center().y()), column);
    EXPECT_EQ(column->childAt(card->rect().center().x(), card->rect().center().y()), card);
    card->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(revealed, (std::vector<std::int64_t>{first.id}));

    // New columns drop the old elements.
    model.setGrouping(KanbanGrouping::color);
    // This replaces the columns that second and first refer into, and with them the elements
    // behind column, header and card. None of these may be used from here on; strip belongs to the
    // board itself and stays usable.
    board.setColumns(model.columns());
    EXPECT_EQ(strip->childCount(), int(board.columns().size()));
    EXPECT_EQ(strip->child(0)->text(QAccessible::Name),
              BoardWindowText::kanbanColumnLabel(board.columns()[0].title, qlonglong(board.columns()[0].cards.size())));
}

TEST_F(OverviewTest, TheKeyboardArrivesOnACardMovesWithTheArrowsAndRevealsWithReturnOrSpace)
{
    model.setMode(BoardViewMode::kanban);
    QWidget window;
    auto* before = new QPushButton(QStringLiteral("before"), &window);
    auto* board = new KanbanBoardCanvas(reveal, &window);
    board->setGeometry(0, 40, 900, 560);
    board->setColumns(model.columns());
    window.resize(900, 600);
    window.show();
    window.activateWindow();
    // A widget reports focus only while its window is active, so the hasFocus check below depends
    // on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto& columns = board->columns();
    ASSERT_GE(columns.size(), 2u);
    ASSERT_GE(columns[0].cards.size(), 2u);
    const auto card = [&](std::size_t column, std::size_t index) { return columns[column].cards[index].id; };

    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(board->hasFocus());
    EXPECT_EQ(board->focusedCard(), card(0, 0)) << "Tab lands on the first card";

    // The steps run one after another on the same board, each starting from the card where the
    // step before ended. A row added in the middle therefore changes the starting point of the
    // later ones. Column and index name the card expected to have the focus after the key.
    struct Step {
        Qt::Key key;
        std::size_t column, index;
    };
    const std::size_t last = columns[0].cards.size() - 1;
    const Step steps[] = {
        {Qt::Key_Up, 0, 0}, // the top stays
        {Qt::Key_Down, 0, 1},  {Qt::Key_End, 0, last}, {Qt::Key_Home, 0, 0},
        {Qt::Key_Right, 1, 0}, {Qt::Key_Left, 0, 0},   {Qt::Key_Left, 0, 0}, // the first column stays
    };
    for (const Step& step : steps) {
        QTest::keyClick(board, step.key);
        EXPECT_EQ(board->focusedCard(), card(step.column, step.index)) << "key " << step.key;
    }
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(board);
    ASSERT_NE(strip->focusChild(), nullptr);
    EXPECT_TRUE(strip->focusChild()->state().focused);

    // The steps ended on the first card of the first column. Down and Return reveal its second
    // card; Right then keeps the row, so Space reveals the second card of the next column, or its
    // last one if that column is shorter. The std::min below covers that case.
    QTest::keyClick(board, Qt::Key_Down);
    QTest::keyClick(board, Qt::Key_Return);
    QTest::keyClick(board, Qt::Key_Right);
    QTest::keyClick(board, Qt::Key_Space);
    EXPECT_EQ(revealed, (std::vector<std::int64_t>{
                            card(0, 1), columns[1].cards[std::min<std::size_t>(1, columns[1].cards.size() - 1)].id}));

    // Leaving and coming back keeps the card.
    const auto kept = board->focusedCard();
    // Tab chose the first card at the start because none had been focused yet. This time the board
    // has a card to return to.
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(board->focusedCard(), kept);
}

TEST_F(OverviewTest, TheTableSelectionStartsEmptyEachTimeTheTableShows)
{
    model.setMode(BoardViewMode::table);
    BoardOverviewView overview(model, reveal);
    overview.resize(900, 500);
    overview.show();
    auto* table = qobject_cast<BoardTableView*>(overview.currentPage());
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->selectionModel()->hasSelection());
    table->selectRow(1);
    ASSERT_TRUE(table->selectionModel()->hasSelection());

    // Both ways out are tried, since canvas mode shows no page at all while kanban mode puts
    // another page in the table's place.
    for (BoardViewMode away : {BoardViewMode::canvas, BoardViewMode::kanban}) {
        model.setMode(away);
        QApplication::processEvents();
        model.setMode(BoardViewMode::table);
        QApplication::processEvents();
        EXPECT_FALSE(table->selectionModel()->hasSelection()) << "after a switch away";
        EXPECT_FALSE(table->currentIndex().isValid());
        // Gives the next pass something to clear, and after the last pass also the hide and show
        // below. Without it those checks would hold with no clearing done.
        table->selectRow(2);
    }
    // The whole overview hidden and shown again, as the editor does for the canvas.
    overview.hide();
    overview.show();
    EXPECT_FALSE(table->selectionModel()->hasSelection());
}

// Every table cell and the kanban's columns that a reader walking down from
// the overview meets.
std::pair<int, int> cellsAndColumnsUnder(QAccessibleInterface* node)
{
    // The first number counts cells, the second the elements with the list role, which is how a
    // kanban column presents itself. Each call counts the children of its node and adds what lies
    // below them, so the starting node is not counted. A null node gives two zeros.
    std::pair<int, int> found{0, 0};
    for (int i = 0; node && i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child)
            continue;
        found.first += child->role() == QAccessible::Cell ? 1 : 0;
        found.second += child->role() == QAccessible::List ? 1 : 0;
        const auto below = cellsAndColumnsUnder(child);
        found.first += below.first;
        found.second += below.second;
    }
    return found;
}

TEST_F(OverviewTest, AReaderMeetsTheNamedTableOnlyWhileItShows)
{
    model.setMode(BoardViewMode::table);
    BoardOverviewView overview(model, reveal);
    overview.resize(900, 500);
    overview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overview));
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(&overview);
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->childCount(), 1);
    EXPECT_EQ(area->child(0)->object(), overview.table());
    EXPECT_EQ(area->child(0)->text(QAccessible::Name), QStringLiteral("Board items"));
    EXPECT_EQ(area->indexOfChild(area->child(0)), 0);
    EXPECT_GT(cellsAndColumnsUnder(area).first, 0);

    const struct {
        BoardViewMode mode;
        bool tableCells, kanbanColumns;
    } steps[] = {
        {BoardViewMode::kanban, false, true},
        {BoardViewMode::table, true, false},
        {BoardViewMode::canvas, false, false},
    };
    // The same area element is asked after each switch, so its children have to follow the mode
    // and not stay as they were when it was first queried.
    for (const auto& step : steps) {
        model.setMode(step.mode);
        QApplication::processEvents();
        const auto [cells, columns] = cellsAndColumnsUnder(area);
        EXPECT_EQ(cells > 0, step.tableCells) << int(step.mode);
        EXPECT_EQ(columns > 0, step.kanbanColumns) << int(step.mode);
    }
    // Back to the table first, because canvas mode has no page anyway. With a page current, the
    // zero below can only come from hiding the overview.
    model.setMode(BoardViewMode::table);
    overview.hide();
    EXPECT_EQ(area->childCount(), 0) << "a hidden overview holds no page";
}

TEST_F(OverviewTest, TheMenuKeyOpensTheMenuOfTheRowOrCardWithTheKeyboardAtIt)
{
    // Searches all descendants of the owner for a visible menu and returns null if there is none.
    // The cast on the last line gives both returns the same type, which the lambda's deduced
    // return type requires.
    const auto shownMenu = [](QWidget& owner) {
        for (QMenu* menu : owner.findChildren<QMenu*>())
            if (menu->isVisible())
                return menu;
        return static_cast<QMenu*>(nullptr);
    };
    // Sends the event the menu key would cause, with a position in the top left corner. A menu
    // that opened at the event's position instead of at the current row would fail the position
    // check below.
    const auto keyboardMenu = [](QWidget& target) {
        const QPoint far(1, 1);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, far, target.mapToGlobal(far));
        QApplication::sendEvent(&target, &event);
    };

    model.setMode(BoardViewMode::table);
    BoardOverviewView overview(model, reveal);
    overview.resize(900, 500);
    overview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overview));
    BoardTableView* table = overview.table();
    table->setCurrentIndex(table->model()->index(2, 0));
    keyboardMenu(*table);
    QMenu* menu = shownMenu(*table);
    ASSERT_NE(menu, nullptr);
    const QRect row = table->visualRect(table->currentIndex());
    EXPECT_EQ(menu->pos(), table->viewport()->mapToGlobal(row.center()));
    menu->actions().front()->trigger();
    ASSERT_EQ(revealed.size(), 1u);
    EXPECT_EQ(revealed.back(), *static_cast<BoardTableModel*>(table->model())->itemID(2));
    // Triggering an action from code does not close its menu, so this is done by hand before the
    // mode changes.
    menu->close();

    model.setMode(BoardViewMode::kanban);
    QApplication::processEvents();
    auto* board = overview.findChild<KanbanBoardCanvas*>();
    ASSERT_NE(board, nullptr);
    board->setFocus();
    QTest::keyClick(board, Qt::Key_Right);
    // Checked before the value is dereferenced below, where it gives the id that the menu has to
    // reveal.
    ASSERT_TRUE(board->focusedCard().has_value());
    keyboardMenu(*board);
    menu = shownMenu(*board);
    ASSERT_NE(menu, nullptr);
    menu->actions().front()->trigger();
    EXPECT_EQ(revealed.back(), *board->focusedCard());
    menu->close();
}

// A note of one 300,000-letter word: its table cell and its kanban card give
// a reader a name of readable length and the rest as their description.
TEST(OverviewNamesTest, ALongTextGivesAReadableNameAndTheRestAsTheDescription)
{
    // Ten letters 30,000 times over, without a space, so there is no word boundary at which the
    // name could be cut.
    const QString word = QStringLiteral("abcdefghij").repeated(30000);
    Board board = fixtureBoard("Long");
    BoardItem note = test::noteAt(1, 0, 0);
    note.text = QStringLiteral("<p>") + word + QStringLiteral("</p>");
    // Replaces all items of the fixture board, so the note is row 0 of the table and the first
    // card of the first kanban column.
    board.items = {note};
    BoardDocument document(board, std::nullopt, BoardDocument::Writer{});
    BoardOverviewViewModel model;
    model.attach(document);
    const qsizetype readable = AccessibleName::readableLength + 1; // and an ellipsis
    const QString rest = word.mid(AccessibleName::readableLength);

    model.setMode(BoardViewMode::table);
    BoardTableView table(model, [](std::int64_t) {});
    table.resize(900, 400);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QAccessibleInterface* cells = QAccessible::queryAccessibleInterface(&table);
    ASSERT_NE(cells, nullptr);
    ASSERT_NE(cells->tableInterface(), nullptr);
    QAccessibleInterface* cell = cells->tableInterface()->cellAt(0, BoardTableModel::textColumn);
    ASSERT_NE(cell, nullptr);
    EXPECT_LE(cell->text(QAccessible::Name).size(), readable);
    // The last character is the ellipsis, which is not part of the word, so it is cut off before
    // the comparison.
    EXPECT_TRUE(word.startsWith(cell->text(QAccessible::Name).chopped(1)));
    // The description starts at the very letter where the name stops, so the two together give the
    // whole text with nothing lost or repeated.
    EXPECT_EQ(cell->text(QAccessible::Description), rest);

    model.setMode(BoardViewMode::kanban);
    KanbanBoardCanvas kanban([](std::int64_t) {});
    kanban.resize(900, 600);
    kanban.setColumns(model.columns());
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(&kanban);
    ASSERT_NE(strip, nullptr);
    ASSERT_GE(strip->childCount(), 1);
    // Child 0 of the strip is the first column, and child 1 of that column is the first card after
    // the heading.
    QAccessibleInterface* card = strip->child(0)->child(1);
    ASSERT_NE(card, nullptr);
    const QString name = card->text(QAccessible::Name);
    EXPECT_LT(name.size(), readable + 100); // the colour and the column after the text
    EXPECT_TRUE(name.startsWith(word.left(AccessibleName::readableLength) + QChar(0x2026) + QStringLiteral(", ")));
    EXPECT_EQ(card->text(QAccessible::Description), rest);
}

TEST_F(OverviewTest, TheKanbanStripIsLazyAndTheGroupingPickerRegroups)
{
    Board big;
    for (int i = 0; i < 3000; ++i) {
        // Lays the notes out 30 to a row, 200 apart. With i = 31 the note gets id 32 and stands at
        // (200, 200).
        BoardItem note = withText(test::noteAt(i + 1, (i % 30) * 200, (i / 30) * 200),
                                  QStringLiteral("Card %1").arg(i));
        // Every third note gets the first colour, so grouping by colour has to give columns of
        // 2000 and 1000 cards.
        big.items.push_back(stickyColour(note, i % 3 == 0 ? 0xfff9b1 : 0xa6ccf5));
    }
    BoardDocument bigDocument(big, std::nullopt, BoardDocument::Writer{});
    BoardOverviewViewModel bigModel;
    bigModel.attach(bigDocument);
    bigModel.setMode(BoardViewMode::kanban);
    BoardKanbanView view(bigModel, reveal);
    view.resize(700, 600);
    view.show();
    QApplication::processEvents();
    // repaint() draws at once, unlike update(), so the number of painted cards read below belongs
    // to this state of the view.
    view.board()->viewport()->repaint();
    ASSERT_EQ(view.board()->columns().size(), 1u); // all outside frames
    EXPECT_LT(view.board()->lastPaintedCards(), 40u);

    QTest::mouseClick(view.groupingControl(), Qt::LeftButton, {}, view.groupingControl()->segmentRect(1).center());
    EXPECT_EQ(bigModel.grouping(), KanbanGrouping::color);
    ASSERT_EQ(view.board()->columns().size(), 2u);
    EXPECT_EQ(view.board()->columns()[0].cards.size(), 2000u); // the largest first
    // Each column scrolls on its own; the wheel over the first moves only it.
    view.board()->viewport()->repaint();
    const QRect firstCard = view.board()->cardRect({0, 0});
    // A negative delta scrolls down, which moves the cards up. The position lies on a card of the
    // first column, so the second column's first card has to stay level with where the first
    // column's was.
    QWheelEvent wheel(firstCard.center(), view.board()->viewport()->mapToGlobal(firstCard.center()), QPoint(0, -240),
                      QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.board()->viewport(), &wheel);
    EXPECT_LT(view.board()->cardRect({0, 0}).top(), firstCard.top());
    EXPECT_EQ(view.board()->cardRect({1, 0}).top(), firstCard.top());
}

TEST_F(OverviewTest, EmptyStatesOfferTheWayBackToTheCanvas)
{
    Board pictures;
    // The board is not empty, but a picture is neither text for the table nor a sticky note for
    // the kanban, so both modes have to show their empty state.
    pictures.items.push_back(test::canvasItem(1, QStringLiteral("image"), 0, 0));
    BoardDocument onlyImages(pictures, std::nullopt, BoardDocument::Writer{});
    BoardOverviewViewModel emptyModel;
    emptyModel.attach(onlyImages);
    BoardOverviewView view(emptyModel, reveal);
    EXPECT_EQ(view.currentPage(), nullptr);
    emptyModel.setMode(BoardViewMode::table);
    EXPECT_EQ(view.currentPage(), view.emptyState());
    EXPECT_EQ(view.emptyTitle()->text(), QStringLiteral("No text on this board"));
    emptyModel.setMode(BoardViewMode::kanban);
    EXPECT_EQ(view.emptyTitle()->text(), QStringLiteral("No sticky notes"));
    // The button acts on the model's mode, and the view then drops its page as it does for any
    // switch to the canvas.
    view.showCanvasButton()->click();
    EXPECT_EQ(emptyModel.mode(), BoardViewMode::canvas);
    EXPECT_EQ(view.currentPage(), nullptr);

    model.setMode(BoardViewMode::kanban);
    // Built when the model is already in kanban mode, so the view has to pick its page on
    // construction, without a mode change to prompt it.
    BoardOverviewView filled(model, reveal);
    EXPECT_EQ(filled.currentPage(), filled.kanban());
    model.setMode(BoardViewMode::table);
    EXPECT_EQ(filled.currentPage(), filled.table());
}

TEST_F(OverviewTest, TheSwitcherChangesTheModeInBothForms)
{
    BoardViewSwitcher switcher(model);
    EXPECT_EQ(switcher.segments()->titles(), (QStringList{"Canvas", "Table", "Kanban"}));
    QTest::mouseClick(switcher.segments(), Qt::LeftButton, {}, switcher.segments()->segmentRect(1).center());
    EXPECT_EQ(model.mode(), BoardViewMode::table);
    switcher.setCompact(true);
    // The switcher is not shown in this test, so isVisible() would be false for both forms.
    // isHidden() tells which one was explicitly hidden.
    EXPECT_TRUE(switcher.segments()->isHidden());
    EXPECT_FALSE(switcher.compactButton()->isHidden());
    EXPECT_EQ(switcher.compactButton()->accessibleName(), QStringLiteral("Board view, Table"));
    EXPECT_LT(switcher.panelSizeFor(true).width(), switcher.panelSizeFor(false).width());
    switcher.compactMenu()->actions()[2]->trigger();
    EXPECT_EQ(model.mode(), BoardViewMode::kanban);
    EXPECT_EQ(switcher.compactButton()->accessibleName(), QStringLiteral("Board view, Kanban"));
    EXPECT_TRUE(switcher.compactMenu()->actions()[2]->isChecked());
    switcher.compactMenu()->actions()[0]->trigger();
    EXPECT_EQ(model.mode(), BoardViewMode::canvas);
    // The segments are hidden in the compact form but still follow a mode chosen in the menu, so
    // they are right when the wide form returns.
    EXPECT_EQ(switcher.segments()->currentIndex(), 0);
}

TEST(SegmentedControlTest, TheKeyboardAndScreenReadersChooseSegments)
{
    QWidget window;
    auto* before = new QPushButton(QStringLiteral("before"), &window);
    auto* control = new SegmentedControl({QStringLiteral("Canvas"), QStringLiteral("Table"), QStringLiteral("Kanban")},
                                         &window);
    control->move(0, 40);
    control->setAccessibleName(QStringLiteral("Board view"));
    std::vector<int> chosen;
    QObject::connect(control, &SegmentedControl::segmentChosen, [&](int index) { chosen.push_back(index); });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(control->hasFocus()) << "Tab reaches the control";
    // Starts at segment 0. Left has nowhere to go and sends no signal; the Rights go to 1 and 2,
    // and the third one stops at the end without a signal. Home goes to 0 and End to 2, so six
    // keys give four choices.
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Home, Qt::Key_End})
        QTest::keyClick(control, key);
    EXPECT_EQ(chosen, (std::vector<int>{1, 2, 0, 2}));

    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(control);
    EXPECT_EQ(tabs->role(), QAccessible::PageTabList);
    EXPECT_EQ(tabs->text(QAccessible::Name), "Board view");
    ASSERT_EQ(tabs->childCount(), 3);
    EXPECT_EQ(tabs->child(1)->role(), QAccessible::PageTab);
    EXPECT_EQ(tabs->child(1)->text(QAccessible::Name), "Table");
    EXPECT_EQ(tabs->indexOfChild(tabs->child(2)), 2);
    EXPECT_TRUE(tabs->child(2)->state().selected);
    EXPECT_EQ(tabs->focusChild(), tabs->child(2));
    // A press from a screen reader takes the same route as a key: it moves the selection from 2 to
    // 1 and also sends segmentChosen.
    tabs->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(control->currentIndex(), 1);
    EXPECT_EQ(chosen.back(), 1);
    EXPECT_FALSE(tabs->child(2)->state().selected);
}

TEST(ColorSwatchTest, FillsOpaqueAndKeepsABorderWithoutAColour)
{
    const QImage clear = ColorSwatch::pixmap(std::nullopt).toImage();
    // The alpha of 0.2 is ignored for the fill: the middle pixel checked below is full red, so a
    // faint colour can still be recognised.
    const QImage red = ColorSwatch::pixmap(RGBA{1, 0, 0, 0.2}).toImage();
    EXPECT_EQ(clear.pixelColor(6, 6).alpha(), 0);
    // The point (6, 0) is on the top edge and (6, 6) inside. Without a colour the inside stays
    // transparent, and the border alone keeps the swatch visible.
    EXPECT_GT(clear.pixelColor(6, 0).alpha(), 100);
    EXPECT_EQ(red.pixelColor(6, 6), QColor(255, 0, 0));
}
