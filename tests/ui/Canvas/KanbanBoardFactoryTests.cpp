/*
 * Checks that a kanban widget and a title become a board holding a single kanban item, whose size
 * comes from the widget's layout and whose source holds the content. The tests build a widget,
 * pass it to kanbanBoard() and read the content back with KanbanContent::ofItem(), once directly
 * and once after encoding and decoding the board. Identifiers are new on each call, so the tests
 * check their form or copy them across before comparing whole boards.
 */
#include "core/Import/Kanban/KanbanBoardFactory.h"

#include "support/ItemKindPrinting.h"

#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "core/Model/Files/UUIDText.h"
#include "core/Import/Kanban/KanbanLayout.h"

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

// Digits and hyphens have no case, so comparing with toUpper() rejects just lower-case letters.
bool isUpperCaseUUID(const QString& text) { return parseUUIDText(text) && text == text.toUpper(); }

KanbanContent sampleWidget()
{
    // The same card goes in twice and the second column stays empty, so duplicates and empty
    // columns have to survive the round trip too.
    KanbanContent::Card card;
    card.title = QStringLiteral("Write tests");
    card.hasDescription = true;
    card.team = QStringLiteral("QA");
    card.tags = {QStringLiteral("a"), QStringLiteral("b")};
    KanbanContent widget;
    widget.columns.push_back({QStringLiteral("Backlog"), {card, card}});
    widget.columns.push_back({QStringLiteral("Done"), {}});
    return widget;
}

} // namespace

TEST(KanbanBoardFactory, EmptyWidgetGivesOneItemAtTheOrigin)
{
    const Board board = kanbanBoard(KanbanContent(), QStringLiteral("Roadmap"));
    EXPECT_EQ(board.schemaVersion, 1);
    EXPECT_TRUE(isUpperCaseUUID(board.sourceBoardID)) << board.sourceBoardID.toStdString();
    EXPECT_EQ(board.title, "Roadmap");
    EXPECT_FALSE(board.team);
    EXPECT_FALSE(board.sourceParentID);
    EXPECT_FALSE(board.createdAt);
    EXPECT_FALSE(board.lastModifiedAt);
    ASSERT_EQ(board.items.size(), 1u);

    const BoardItem& item = board.items[0];
    EXPECT_EQ(item.id, 1);
    ASSERT_TRUE(item.miroID.startsWith(QStringLiteral("zuvo-")));
    // Skips the five characters of "zuvo-" to reach the UUID.
    EXPECT_TRUE(isUpperCaseUUID(item.miroID.mid(5))) << item.miroID.toStdString();
    EXPECT_EQ(item.kind, ItemKind::kanban);
    EXPECT_FALSE(item.parent);
    // The position is the item's centre: half of 348 × 96 is (174, 48), which puts the top-left
    // corner at the origin.
    EXPECT_EQ(item.position, ItemPosition::canvas(174, 48));
    EXPECT_EQ(item.size, (ItemSize{348, 96}));
    EXPECT_EQ(item.rotation, 0);
    EXPECT_EQ(item.scale, 1);
    EXPECT_FALSE(item.text);
    EXPECT_TRUE(item.style.empty());
    EXPECT_FALSE(item.connector);
    EXPECT_FALSE(item.image);
    ASSERT_TRUE(item.source.isObject());
    EXPECT_EQ(item.source.asObject()->size(), 1u);
}

TEST(KanbanBoardFactory, ItemIsSizedToTheLayoutAndReadsBack)
{
    const KanbanContent widget = sampleWidget();
    const Size natural = KanbanLayout::make(widget).size;
    const Board board = kanbanBoard(widget, QStringLiteral("t"));
    const BoardItem& item = board.items[0];
    EXPECT_EQ(item.size, (ItemSize{natural.width, natural.height}));
    EXPECT_EQ(item.position, ItemPosition::canvas(natural.width / 2, natural.height / 2));
    EXPECT_EQ(KanbanContent::ofItem(item), widget);
    // Nothing of the base style is drawn for a widget that decodes, but it resolves cleanly.
    EXPECT_EQ(ResolvedStyle::resolve(item, nullptr), ResolvedStyle::base());
}

TEST(KanbanBoardFactory, WidgetSurvivesTheBoardFile)
{
    const KanbanContent widget = sampleWidget();
    const Board board = kanbanBoard(widget, QStringLiteral("Export / 2024"));
    const Board back = decodeBoard(encodeBoard(board));
    EXPECT_EQ(back, board);
    EXPECT_EQ(KanbanContent::ofItem(back.items[0]), widget);
}

TEST(KanbanBoardFactory, EachCallDrawsNewIdentifiers)
{
    const KanbanContent widget = sampleWidget();
    const Board a = kanbanBoard(widget, QStringLiteral("same"));
    const Board b = kanbanBoard(widget, QStringLiteral("same"));
    EXPECT_NE(a.sourceBoardID, b.sourceBoardID);
    EXPECT_NE(a.items[0].miroID, b.items[0].miroID);
    // The board and its item must not share one UUID.
    EXPECT_NE(a.sourceBoardID, a.items[0].miroID.mid(5));
    // With both identifiers copied over, equality shows that nothing else varies between calls,
    // such as a time stamp.
    Board aligned = b;
    aligned.sourceBoardID = a.sourceBoardID;
    aligned.items[0].miroID = a.items[0].miroID;
    EXPECT_EQ(aligned, a);
}
