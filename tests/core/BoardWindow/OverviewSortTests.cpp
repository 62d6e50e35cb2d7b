/*
 * Sorts six fixed overview rows by one or more columns and compares the resulting id order with
 * hand-worked lists. The rows hold mixed case, numbers inside words, characters outside ASCII and
 * equal values, so that plain and localized comparison give different orders and ties show up. A
 * column comparator picks its own comparison, and the sort falls back to the next comparator, then
 * to reading order, when values are equal. The scalar comparison is also checked on its own, by
 * sign.
 */
#include "core/BoardWindow/Overview/OverviewSortComparator.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

BoardOverviewItem row(std::int64_t id, const QString& text, BoardItemType type, const QString& frame,
                      const QString& colorName)
{
    BoardOverviewItem item;
    item.id = id;
    item.text = text;
    item.type = type;
    item.frame = frame;
    item.colorName = colorName;
    return item;
}

// Reduces a sorted list to its ids, so one vector comparison checks the whole order and a failure
// prints plain numbers.
std::vector<std::int64_t> idsOf(const std::vector<BoardOverviewItem>& items)
{
    std::vector<std::int64_t> ids;
    for (const BoardOverviewItem& item : items)
        ids.push_back(item.id);
    return ids;
}

// In reading order: ids 1..6.
const std::vector<BoardOverviewItem>& rows()
{
    // Built once, on the first call, so the returned reference stays valid for all tests. Ids
    // follow the reading order, which makes a broken tie visible as ids out of sequence.
    static const std::vector<BoardOverviewItem> rows = {
        row(1, "banana", BoardItemType::text, "Frame 10", "Yellow"),
        row(2, "Apple", BoardItemType::sticker, "frame 2", "No color"),
        row(3, "apple", BoardItemType::shape, "No frame", "#00FF00"),
        row(4, QString::fromUtf8("\xF0\x9F\x98\x80 smile"), BoardItemType::sticker, "Frame 10", "Yellow"),
        row(5, QString::fromUtf8("\xEF\xBF\xBD replacement"), BoardItemType::shape, "Frame 1", "Blue"),
        row(6, QString::fromUtf8("e\xCC\x81t\xC3\xA9"), BoardItemType::sticker, "frame 2", "blue"),
    };
    return rows;
}

// Descending reverses the comparison, not the finished list: for the type column the ties 2, 4, 6
// and 3, 5 keep reading order in both directions.
TEST(OverviewSortTests, EachColumnSortsWithItsOwnComparison)
{
    struct Case {
        OverviewSortField field;
        bool ascending;
        std::vector<std::int64_t> ids;
    };
    const Case cases[] = {
        // Unicode scalar order: upper case first; "é" composed (U+00E9) after ASCII;
        // U+FFFD before U+1F600 although its UTF-16 unit is larger.
        {OverviewSortField::text, true, {2, 3, 1, 6, 5, 4}},
        {OverviewSortField::text, false, {4, 5, 6, 1, 3, 2}},
        // Localized standard: "Shape", "Sticky note", "Text"; ties keep reading order.
        {OverviewSortField::type, true, {3, 5, 2, 4, 6, 1}},
        {OverviewSortField::type, false, {1, 2, 4, 6, 3, 5}},
        // Numbers by value, case ignored: Frame 1, frame 2, Frame 10, No frame.
        {OverviewSortField::frame, true, {5, 2, 6, 1, 4, 3}},
        // Plain order: "#00FF00", "Blue", "No color", "Yellow", "blue".
        {OverviewSortField::colorName, true, {3, 5, 2, 1, 4, 6}},
    };
    for (const Case& c : cases) {
        const auto sorted = sortedOverviewItems(rows(), {OverviewSortComparator::column(c.field, c.ascending)});
        EXPECT_EQ(idsOf(sorted), c.ids) << int(c.field) << (c.ascending ? " ascending" : " descending");
    }
}

TEST(OverviewSortTests, LaterComparatorsBreakTiesAndAnEmptyOrderKeepsReadingOrder)
{
    EXPECT_EQ(idsOf(sortedOverviewItems(rows(), {})), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));
    // Frame first gives 5, then the ties {2, 6}, {1, 4}, then 3. Text descending settles the ties:
    // 6 before 2, because the composed "é" is above "A", and 4 before 1, giving 5, 6, 2, 4, 1, 3.
    const OverviewSortOrder order = {OverviewSortComparator::column(OverviewSortField::frame),
                                     OverviewSortComparator::column(OverviewSortField::text, false)};
    EXPECT_EQ(idsOf(sortedOverviewItems(rows(), order)), (std::vector<std::int64_t>{5, 6, 2, 4, 1, 3}));
}

TEST(OverviewSortTests, ColumnsChooseTheirComparison)
{
    EXPECT_EQ(OverviewSortComparator::column(OverviewSortField::text).comparison,
              OverviewSortComparison::unicodeScalars);
    EXPECT_EQ(OverviewSortComparator::column(OverviewSortField::colorName).comparison,
              OverviewSortComparison::unicodeScalars);
    EXPECT_EQ(OverviewSortComparator::column(OverviewSortField::type).comparison,
              OverviewSortComparison::localizedStandard);
    EXPECT_EQ(OverviewSortComparator::column(OverviewSortField::frame).comparison,
              OverviewSortComparison::localizedStandard);
}

TEST(OverviewSortTests, UnicodeScalarComparison)
{
    struct Case {
        QString a;
        QString b;
        int sign;
    };
    const Case cases[] = {
        {"B", "a", -1},
        {"a", "a", 0},
        {"ab", "a", 1},
        {QString::fromUtf8("\xEF\xBF\xBD"), QString::fromUtf8("\xF0\x9F\x98\x80"), -1},
        {QString::fromUtf8("e\xCC\x81"), QString::fromUtf8("\xC3\xA9"), 0}, // canonically equal
        {QString::fromUtf8("\xC3\xA9"), "f", 1},
    };
    for (const Case& c : cases) {
        const int result = compareUnicodeScalars(c.a, c.b);
        // Reduced to -1, 0 or 1, so the comparison may return a difference of any size.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a.toStdString() << " vs " << c.b.toStdString();
    }
}

} // namespace
} // namespace zuvo
