/*
 * Pins down the geometry computed for a kanban widget: rectangles, line counts, pill order and
 * total size. A full layout places columns from left to right and stacks cards down each one,
 * while single cards, titles and pill lists are also tested directly. Widths of chips and pills
 * follow from character counts times fixed factors, so the expected numbers can be worked out by
 * hand. Many are written as sums of their margins, gaps and heights; a changed measure therefore
 * has to be followed through several tests.
 */
#include "core/Import/Kanban/KanbanLayout.h"

#include <gtest/gtest.h>

using namespace zuvo;
using PillKind = KanbanLayout::PillKind;

namespace {

KanbanContent::Card card(QString title = QString())
{
    KanbanContent::Card c;
    c.title = std::move(title);
    return c;
}

KanbanContent widget(std::vector<KanbanContent::Column> columns)
{
    KanbanContent w;
    w.columns = std::move(columns);
    return w;
}

} // namespace

TEST(KanbanLayout, WidgetWithoutColumns)
{
    const KanbanLayout layout = KanbanLayout::make(KanbanContent());
    EXPECT_TRUE(layout.columns.empty());
    // No columns take the same room as a single empty one: 24 + 300 + 24 = 348 wide, and 72 down
    // to where cards would start plus 24 below gives 96.
    EXPECT_EQ(layout.size, (Size{348, 96}));
}

TEST(KanbanLayout, OneColumnWithoutCards)
{
    const KanbanLayout layout = KanbanLayout::make(widget({{QStringLiteral("To do"), {}}}));
    EXPECT_EQ(layout.size, (Size{348, 96}));
    ASSERT_EQ(layout.columns.size(), 1u);
    const auto& column = layout.columns[0];
    EXPECT_EQ(column.title, "To do");
    EXPECT_EQ(column.index, 0);
    // The title has 5 characters, the space included, so the chip is 8.6 * 5 + 26 = 69 wide and
    // the count starts at 24 + 69 + 12 = 105.
    EXPECT_DOUBLE_EQ(column.chipRect.width(), 8.6 * 5 + 26);
    EXPECT_EQ(column.chipRect, Rect(24, 30, column.chipRect.width(), 28));
    EXPECT_DOUBLE_EQ(column.countOrigin.x, 24 + column.chipRect.width() + 12);
    EXPECT_DOUBLE_EQ(column.countOrigin.y, 30);
    EXPECT_TRUE(column.cards.empty());
}

TEST(KanbanLayout, ChipWidthHasAFloorOf56)
{
    // Three characters give 8.6 * 3 + 26 = 51.8, still under the floor; a fourth would give 60.4
    // and pass it.
    for (const char* title : {"", "A", "Abc"}) {
        const auto layout = KanbanLayout::make(widget({{QString::fromUtf8(title), {}}}));
        EXPECT_DOUBLE_EQ(layout.columns[0].chipRect.width(), 56) << title;
    }
}

TEST(KanbanLayout, ColumnsAre300Wide24Apart)
{
    const auto layout = KanbanLayout::make(widget({{"a", {}}, {"b", {}}, {"c", {}}}));
    // Three columns of 300, two gaps of 24 and a margin of 24 on both sides make 996. Column n
    // starts at 24 + 324 * n, which gives the 348 and 672 below.
    EXPECT_DOUBLE_EQ(layout.size.width, 996);
    ASSERT_EQ(layout.columns.size(), 3u);
    EXPECT_DOUBLE_EQ(layout.columns[1].chipRect.minX(), 348);
    EXPECT_DOUBLE_EQ(layout.columns[2].chipRect.minX(), 672);
    EXPECT_EQ(layout.columns[2].index, 2);
}

TEST(KanbanLayout, TitleLineCounts)
{
    const QString w18(18, QLatin1Char('a'));
    const QString w19(19, QLatin1Char('b'));
    // A line holds 37 characters, and a space between two words on it counts as one: 18 + 1 + 18 =
    // 37 fits, 19 + 1 + 18 = 38 does not. A longer word is cut every 37 characters, so n
    // characters take 1 + (n - 1) / 37 lines in whole-number division. In the "ab" case, "ab"
    // fills line one, 37 letters line two and the last 3 line three. An empty or blank title still
    // counts as one line.
    const struct {
        QString title;
        std::int64_t lines;
    } cases[] = {
        {QString(), 1},
        {QStringLiteral("   "), 1},
        {QString(37, QLatin1Char('x')), 1},
        {QString(38, QLatin1Char('x')), 2},
        {QString(74, QLatin1Char('x')), 2},
        {QString(75, QLatin1Char('x')), 3},
        {w18 + ' ' + w18, 1},
        {w19 + ' ' + w18, 2},
        {w18 + "     " + w18, 1},                       // empty pieces are dropped
        {w18 + '\t' + w18, 1},                          // only U+0020 separates words
        {QStringLiteral("ab ") + QString(40, 'x'), 3},  // a long word starts its own line, then wraps
        {QString(40, 'x') + QStringLiteral(" abc"), 2}, // 3 used on the wrapped line, "abc" fits after it
        {QString(1000000, 'x'), 1 + 999999 / 37},
    };
    // Only the first 60 characters go into the failure message, or the title of a million letters
    // would flood the output.
    for (const auto& c : cases)
        EXPECT_EQ(KanbanLayout::titleLineCount(c.title), c.lines) << c.title.left(60).toStdString();
}

TEST(KanbanLayout, CharactersAreUserPerceived)
{
    EXPECT_EQ(perceivedCharacterCount(QString()), 0);
    EXPECT_EQ(perceivedCharacterCount(QStringLiteral("e\u0301")), 1);     // e with a combining accent
    EXPECT_EQ(perceivedCharacterCount(QStringLiteral("\U0001F600x")), 2); // a surrogate pair is one
    // 37 accented letters still fit on one line.
    QString accented;
    // Each letter is two UTF-16 units, so the string's size is 74; counting units instead of
    // perceived characters would give two lines.
    for (int i = 0; i < 37; ++i)
        accented += QStringLiteral("e\u0301");
    EXPECT_EQ(KanbanLayout::titleLineCount(accented), 1);
}

TEST(KanbanLayout, EmptyCardIs50Tall)
{
    // The untitled card keeps one title line of 20, with 12 above and 18 below, which makes 50.
    // The title is inset by 12 on both sides: 300 - 24 = 276 wide.
    const auto c = KanbanLayout::layoutCard(card(), 24, 72);
    EXPECT_EQ(c.rect, Rect(24, 72, 300, 50));
    EXPECT_EQ(c.titleRect, Rect(36, 84, 276, 20));
    EXPECT_EQ(c.titleLines, 1);
    EXPECT_TRUE(c.pills.empty());
}

TEST(KanbanLayout, PillsComeInFixedOrder)
{
    // The fields are set in another order than the expected pills, and the two tags keep their own
    // order within the list.
    KanbanContent::Card c = card("t");
    c.team = QStringLiteral("Team");
    c.priority = QStringLiteral("High");
    c.tags = {QStringLiteral("one"), QStringLiteral("two")};
    c.date = QStringLiteral("Mon");
    c.hasDescription = true;
    const auto pills = KanbanLayout::pills(c);
    // The description pill has no label, and the priority's kind carries its text as well, so a
    // comparison of kinds also covers that text.
    const std::vector<std::pair<QString, PillKind>> expected{
        {QString(), PillKind::description()},
        {QStringLiteral("Mon"), PillKind::date()},
        {QStringLiteral("one"), PillKind::tag()},
        {QStringLiteral("two"), PillKind::tag()},
        {QStringLiteral("High"), PillKind::priority(QStringLiteral("High"))},
        {QStringLiteral("Team"), PillKind::team()},
    };
    EXPECT_EQ(pills, expected);
    EXPECT_TRUE(KanbanLayout::pills(card()).empty());
}

TEST(KanbanLayout, PillWidthsAndRows)
{
    KanbanContent::Card c = card("t");
    c.hasDescription = true;
    // The long tag would be 7.4 * 40 + 18 = 314 wide, so it is cut to the full row of 276. That
    // leaves no room beside it, which pushes "abcd" down. Rows are 32 apart: a pill height of 26
    // and a gap of 6.
    c.tags = {QStringLiteral("x"), QString(40, QLatin1Char('w')), QStringLiteral("abcd")};
    const auto laid = KanbanLayout::layoutCard(c, 0, 0);
    ASSERT_EQ(laid.pills.size(), 4u);
    const double top = 12 + 20 + 10;                                     // below the title
    EXPECT_EQ(laid.pills[0].rect, Rect(12, top, 32, 26));                // description
    EXPECT_EQ(laid.pills[1].rect, Rect(12 + 38, top, 34, 26));           // "x": 25.4 raised to 34
    EXPECT_EQ(laid.pills[2].rect, Rect(12, top + 32, 276, 26));          // 40 characters: its own row, cut to 276
    EXPECT_EQ(laid.pills[3].rect, Rect(12, top + 64, 7.4 * 4 + 18, 26)); // forced onto the next row
    EXPECT_EQ(laid.pills[3].label, "abcd");
    // The card ends 18 below its last row of pills: 42 + 64 + 26 + 18 = 150.
    EXPECT_EQ(laid.rect, Rect(0, 0, 300, top + 64 + 26 + 18));
}

TEST(KanbanLayout, PillsWrapWhenTheNextWouldPass276)
{
    KanbanContent::Card c = card("t");
    // 7.4 * 10 + 18 = 92 wide; two fit with their gaps (92 + 6 + 92 + 6 + 92 = 288 > 276: the third wraps).
    c.tags = {QString(10, 'a'), QString(10, 'b'), QString(10, 'c')};
    // An origin away from zero shows that pills are placed in the same coordinates as the card,
    // not relative to it.
    const auto laid = KanbanLayout::layoutCard(c, 100, 200);
    ASSERT_EQ(laid.pills.size(), 3u);
    EXPECT_DOUBLE_EQ(laid.pills[1].rect.minX(), 100 + 12 + 98);
    EXPECT_DOUBLE_EQ(laid.pills[1].rect.minY(), laid.pills[0].rect.minY());
    EXPECT_DOUBLE_EQ(laid.pills[2].rect.minX(), 112);
    EXPECT_DOUBLE_EQ(laid.pills[2].rect.minY(), laid.pills[0].rect.minY() + 32);
    // Three pills of 84.6 with their gaps end at 265.8, inside the row.
    KanbanContent::Card three = card("t");
    const QString nine(9, 'n');
    three.tags = {nine, nine, nine};
    const auto row = KanbanLayout::layoutCard(three, 0, 0);
    EXPECT_DOUBLE_EQ(row.pills[2].rect.minY(), row.pills[0].rect.minY());
}

TEST(KanbanLayout, CardsStackDownTheColumn)
{
    KanbanContent::Card tall = card(QString(75, 'x')); // 3 lines
    tall.date = QStringLiteral("Today");
    const auto layout = KanbanLayout::make(widget({{"a", {tall, card()}}, {"b", {card()}}}));
    const auto& cards = layout.columns[0].cards;
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_DOUBLE_EQ(cards[0].rect.minY(), 72);
    EXPECT_EQ(cards[0].titleLines, 3);
    EXPECT_EQ(cards[0].titleRect, Rect(36, 84, 276, 60));
    // This comes to 198, so the second card starts at 210, ends at 260 and gives a total height of
    // 284.
    EXPECT_DOUBLE_EQ(cards[0].rect.maxY(), 84 + 60 + 10 + 26 + 18);
    EXPECT_DOUBLE_EQ(cards[1].rect.minY(), cards[0].rect.maxY() + 12);
    // The tallest column sets the height; the second column's only card already ends at 122.
    EXPECT_DOUBLE_EQ(layout.size.height, cards[1].rect.maxY() + 24);
    EXPECT_EQ(layout.columns[1].cards[0].rect, Rect(348, 72, 300, 50));
}

TEST(KanbanLayout, SameWidgetSameLayout)
{
    KanbanContent::Card c = card("Title");
    c.tags = {QStringLiteral("tag")};
    const KanbanContent w = widget({{"a", {c, c}}});
    EXPECT_EQ(KanbanLayout::make(w), KanbanLayout::make(w));
    KanbanContent changed = w;
    // The new title is as long as the old one and also takes one line, so no measure changes; the
    // layouts can differ only through the text they carry.
    changed.columns[0].cards[1].title = QStringLiteral("Other");
    EXPECT_NE(KanbanLayout::make(changed), KanbanLayout::make(w));
}

TEST(KanbanLayout, ManyColumnsAndCardsStayFinite)
{
    KanbanContent big;
    // All columns but the last stay empty, so the far right one alone decides the height: 72 +
    // 1,000,000 + 239,988 + 24 = 1,240,084.
    big.columns.resize(2000);
    big.columns[1999].cards.assign(20000, card("c"));
    const auto layout = KanbanLayout::make(big);
    EXPECT_DOUBLE_EQ(layout.size.width, 300.0 * 2000 + 24 * 1999 + 48);
    EXPECT_DOUBLE_EQ(layout.size.height, 72 + 20000 * 50.0 + 19999 * 12 + 24);
    EXPECT_DOUBLE_EQ(layout.columns[1999].chipRect.minX(), 24 + 324.0 * 1999);
}
