/*
 * Checks how a selection of boards answers clicks and arrow keys, mostly as tables of a state
 * before, one action and the state after. Each comparison covers the whole value: the selected
 * IDs, the anchor from which ranges are drawn and the cursor that arrow keys move. The actions
 * change the selection in place, so the table loops work on a copy.
 */
#include "core/Library/Browsing/LibrarySelection.h"

#include "LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zuvo;
using namespace zuvo::test;
using Mode = LibrarySelection::Mode;

namespace {

// Boards 1 to 5 in display order.
const std::vector<QUuid> order{uuid(1), uuid(2), uuid(3), uuid(4), uuid(5)};

QSet<QUuid> ids(std::initializer_list<int> ns)
{
    QSet<QUuid> result;
    for (int n : ns)
        result.insert(uuid(n));
    return result;
}

// Sets the state directly, which also allows states such as a cursor on an unselected board or an
// ID like 9 that is not in the display order. An absent anchor or cursor stays as a new selection
// has it.
LibrarySelection selection(std::initializer_list<int> selected, std::optional<int> anchor, std::optional<int> cursor)
{
    LibrarySelection s;
    s.ids = ids(selected);
    if (anchor)
        s.anchor = uuid(*anchor);
    if (cursor)
        s.cursor = uuid(*cursor);
    return s;
}

} // namespace

TEST(LibrarySelection, Clicks)
{
    // A toggle moves anchor and cursor to the clicked board even when it deselects it. An extend
    // replaces the selection by the run from anchor to click: with 1 and 5 selected and the anchor
    // at 3, clicking 4 leaves 3 and 4.
    const struct {
        const char* name;
        LibrarySelection before;
        int clicked;
        Mode mode;
        LibrarySelection after;
    } cases[] = {
        {"plain click replaces", selection({1, 2}, 1, 2), 4, Mode::replace, selection({4}, 4, 4)},
        {"ctrl adds", selection({1}, 1, 1), 3, Mode::toggle, selection({1, 3}, 3, 3)},
        {"ctrl removes, keeps pointing at it", selection({1, 3}, 1, 1), 3, Mode::toggle, selection({1}, 3, 3)},
        {"shift below the anchor", selection({2}, 2, 2), 4, Mode::extend, selection({2, 3, 4}, 2, 4)},
        {"shift above the anchor", selection({4}, 4, 4), 2, Mode::extend, selection({2, 3, 4}, 4, 2)},
        {"shift drops what lies outside", selection({1, 5}, 3, 5), 4, Mode::extend, selection({3, 4}, 3, 4)},
        {"shift without anchor is a plain click", selection({}, std::nullopt, std::nullopt), 2, Mode::extend,
         selection({2}, 2, 2)},
        {"shift from a hidden anchor", selection({9}, 9, 9), 2, Mode::extend, selection({2}, 2, 2)},
    };
    for (const auto& c : cases) {
        auto s = c.before;
        s.select(uuid(c.clicked), c.mode, order);
        EXPECT_EQ(s, c.after) << c.name;
    }

    // A second Shift-click ranges again from the same anchor.
    auto s = selection({3}, 3, 3);
    // The first click selects 3 to 5, the second 1 to 3. Boards 4 and 5 drop out because the
    // anchor stays at 3 while only the cursor moves.
    s.select(uuid(5), Mode::extend, order);
    s.select(uuid(1), Mode::extend, order);
    EXPECT_EQ(s, selection({1, 2, 3}, 3, 1));
}

TEST(LibrarySelection, ArrowKeys)
{
    // Added to a position, the largest value would overflow, and the smallest has no positive
    // counterpart, so a plain sum or negation would go wrong.
    constexpr auto huge = std::numeric_limits<std::int64_t>::max();
    constexpr auto tiny = std::numeric_limits<std::int64_t>::min();
    // With no displayed board selected, only the sign of the step counts: a step of 3 lands on
    // board 1. With 2 and 4 selected and the cursor on unselected 3, one step down starts at 2 and
    // lands on 3, not on 4.
    const struct {
        const char* name;
        LibrarySelection before;
        std::int64_t step;
        bool extend;
        LibrarySelection after;
    } cases[] = {
        {"nothing selected, down takes the first", selection({}, std::nullopt, std::nullopt), 1, false,
         selection({1}, 1, 1)},
        {"nothing selected, up takes the last", selection({}, std::nullopt, std::nullopt), -1, false,
         selection({5}, 5, 5)},
        {"nothing shown selected, step is not added", selection({9}, 9, 9), 3, true, selection({1}, 1, 1)},
        {"down one", selection({2}, 2, 2), 1, false, selection({3}, 3, 3)},
        {"past the end stays on the last", selection({4}, 4, 4), 7, false, selection({5}, 5, 5)},
        {"past the start stays on the first", selection({2}, 2, 2), -7, false, selection({1}, 1, 1)},
        {"huge steps do not overflow", selection({2}, 2, 2), huge, false, selection({5}, 5, 5)},
        {"tiny steps do not overflow", selection({2}, 2, 2), tiny, false, selection({1}, 1, 1)},
        {"extend keeps the anchor", selection({2}, 2, 2), 2, true, selection({2, 3, 4}, 2, 4)},
        {"extend past the end", selection({3, 4}, 3, 4), 9, true, selection({3, 4, 5}, 3, 5)},
        // The cursor was deselected by a Ctrl-click: start from the first selected one.
        {"cursor no longer selected", selection({2, 4}, 3, 3), 1, false, selection({3}, 3, 3)},
    };
    for (const auto& c : cases) {
        auto s = c.before;
        s.moveCursor(c.step, c.extend, order);
        EXPECT_EQ(s, c.after) << c.name;
    }

    auto s = selection({1}, 1, 1);
    // With no boards displayed there is nowhere to go, and the selection is kept, not cleared.
    s.moveCursor(1, false, {});
    EXPECT_EQ(s, selection({1}, 1, 1));

    // An extending move after a Ctrl-click ranges from the board clicked last.
    s = selection({1}, 1, 1);
    // The toggle selects 1 and 3 and moves the anchor to 3. Extending by one then leaves 3 and 4,
    // and board 1 drops out.
    s.select(uuid(3), Mode::toggle, order);
    s.moveCursor(1, true, order);
    EXPECT_EQ(s, selection({3, 4}, 3, 4));
}
