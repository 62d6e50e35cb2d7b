/*
 * Pins the names, labels and spoken texts of the board views, together with the raw values that
 * are turned back into enum values. Tables pair the modes and item kinds with what is expected of
 * them, and where a conversion has an inverse both directions are checked, so the two can't drift
 * apart. The card texts are tried with counts in two locales and with a text long enough to be
 * cut.
 */
#include "support/ItemKindPrinting.h"

#include "core/BoardWindow/Overview/BoardItemType.h"
#include "core/BoardWindow/BoardViewMode.h"
#include "core/BoardWindow/Overview/ColorSwatchFill.h"
#include "core/BoardWindow/Overview/KanbanGrouping.h"
#include "core/BoardWindow/Overview/KanbanTexts.h"
#include "core/Model/RichText/AccessibleName.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

TEST(BoardWindowNamesTests, ViewModesInSwitcherOrderWithNamesTitlesAndSymbols)
{
    struct Row {
        BoardViewMode mode;
        const char* raw;
        const char* title;
        const char* symbol;
    };
    const Row rows[] = {
        {BoardViewMode::canvas, "canvas", "Canvas", "view-canvas"},
        {BoardViewMode::table, "table", "Table", "view-table"},
        {BoardViewMode::kanban, "kanban", "Kanban", "view-kanban"},
    };
    // Asserted, not just expected: the loop below indexes both lists by position, and a shorter
    // list of modes would be read past its end.
    ASSERT_EQ(allBoardViewModes().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(allBoardViewModes()[i], row.mode);
        EXPECT_EQ(boardViewModeRawValue(row.mode), QString::fromLatin1(row.raw));
        EXPECT_EQ(boardViewModeFromRawValue(QString::fromLatin1(row.raw)), row.mode);
        EXPECT_EQ(boardViewModeTitle(row.mode), QString::fromLatin1(row.title));
        EXPECT_EQ(boardViewModeSymbol(row.mode), QString::fromLatin1(row.symbol));
    }
    // Raw values are matched by exact case. "Canvas" is the title of that mode and not its raw
    // value, so it gives nothing.
    EXPECT_FALSE(boardViewModeFromRawValue(QStringLiteral("Canvas")).has_value());
    EXPECT_EQ(boardViewSwitcherLabel(BoardViewMode::table), QStringLiteral("Board view, Table"));
}

TEST(BoardWindowNamesTests, GroupingsAndItemTypes)
{
    EXPECT_EQ(allKanbanGroupings()[0], KanbanGrouping::frame);
    EXPECT_EQ(allKanbanGroupings()[1], KanbanGrouping::color);
    EXPECT_EQ(kanbanGroupingTitle(KanbanGrouping::frame), QStringLiteral("Frame"));
    EXPECT_EQ(kanbanGroupingTitle(KanbanGrouping::color), QStringLiteral("Color"));
    EXPECT_EQ(kanbanGroupingFromRawValue(QStringLiteral("color")), KanbanGrouping::color);
    // A near spelling gives no value instead of falling back to some default grouping.
    EXPECT_FALSE(kanbanGroupingFromRawValue(QStringLiteral("colour")).has_value());

    struct Row {
        ItemKind kind;
        std::optional<BoardItemType> type;
        const char* label;
    };
    // The last three kinds have no item type. Their empty label is only a filler, because the
    // label and the way back to the kind are checked only for rows with a type.
    const Row rows[] = {
        {ItemKind::sticker, BoardItemType::sticker, "Sticky note"},
        {ItemKind::shape, BoardItemType::shape, "Shape"},
        {ItemKind::text, BoardItemType::text, "Text"},
        {ItemKind::frame, std::nullopt, ""},
        {ItemKind::image, std::nullopt, ""},
        {ItemKind::other, std::nullopt, ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(boardItemTypeForKind(row.kind), row.type) << itemKindUTF8Name(row.kind);
        if (row.type) {
            EXPECT_EQ(boardItemTypeLabel(*row.type), QString::fromLatin1(row.label));
            EXPECT_EQ(boardItemTypeKind(*row.type), row.kind);
        }
    }
}

TEST(BoardWindowNamesTests, KanbanCountsAndAccessibilityTexts)
{
    KanbanColumn column;
    column.title = QStringLiteral("Ideas");
    // Four digits are the least that need a group separator, so the same 1234 empty cards read
    // 1,234 in the United States and 1.234 in Germany.
    column.cards.resize(1234);
    EXPECT_EQ(KanbanTexts::cardCount(column, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("1,234"));
    EXPECT_EQ(KanbanTexts::cardCount(column, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("1.234"));
    // Only a title and cards were set on this column, and without a colour its header has no
    // swatch.
    EXPECT_FALSE(KanbanTexts::showsHeaderSwatch(column));

    BoardOverviewItem card;
    card.text = QStringLiteral("Buy milk");
    card.colorName = QStringLiteral("Yellow");
    EXPECT_EQ(KanbanTexts::cardLabel(card, QStringLiteral("Ideas")), QStringLiteral("Buy milk, Yellow, in Ideas"));
}

TEST(BoardWindowNamesTests, ALongCardTextReadsItsBeginningWithTheRestInTheDescription)
{
    BoardOverviewItem card;
    // Ten characters repeated 30000 times make 300000, far more than a label should read out.
    card.text = QStringLiteral("abcdefghij").repeated(30000);
    card.colorName = QStringLiteral("Yellow");
    const QString label = KanbanTexts::cardLabel(card, QStringLiteral("Ideas"));
    // The label is cut at readableLength and an ellipsis marks the cut, while colour and column
    // still follow. The description starts at that same position, so together they hold the whole
    // text with no character lost or repeated.
    EXPECT_EQ(label,
              card.text.left(AccessibleName::readableLength) + QChar(0x2026) + QStringLiteral(", Yellow, in Ideas"));
    EXPECT_EQ(KanbanTexts::cardDescription(card), card.text.mid(AccessibleName::readableLength));
    // A text of 8 characters fits into the label, so nothing is left for the description.
    card.text = QStringLiteral("Buy milk");
    EXPECT_TRUE(KanbanTexts::cardDescription(card).isEmpty());
}

TEST(BoardWindowNamesTests, SwatchesShowTheColourOpaqueOrNothing)
{
    EXPECT_FALSE(colorSwatchFill(std::nullopt).has_value());
    // The alpha of 0.1 becomes 1 while red, green and blue stay as they are, so a nearly
    // transparent colour can still be recognised in its swatch.
    EXPECT_EQ(colorSwatchFill(RGBA{0.2, 0.4, 0.6, 0.1}), (RGBA{0.2, 0.4, 0.6, 1}));
}

} // namespace
} // namespace zuvo
