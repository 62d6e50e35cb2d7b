/*
 * Applies clicks and arrow keys to the selection, looking up positions in the displayed order
 * passed with each call. Key moves only work out a target id and then go through select, so both
 * follow the same anchor and cursor rules.
 */
#include "core/Library/Browsing/LibrarySelection.h"

#include <algorithm>

namespace zuvo {

namespace {

// The index of the first occurrence.
std::optional<std::size_t> position(const std::vector<QUuid>& order, const QUuid& id)
{
    const auto it = std::find(order.begin(), order.end(), id);
    if (it == order.end())
        return std::nullopt;
    return std::size_t(it - order.begin());
}

} // namespace

void LibrarySelection::select(const QUuid& id, Mode mode, const std::vector<QUuid>& order)
{
    switch (mode) {
    case Mode::replace:
        ids = {id};
        anchor = id;
        cursor = id;
        return;
    case Mode::toggle:
        if (!ids.remove(id))
            ids.insert(id);
        // Anchor and cursor move here even when the toggle removed the board.
        anchor = id;
        cursor = id;
        return;
    case Mode::extend: {
        const auto from = anchor ? position(order, *anchor) : std::nullopt;
        const auto to = position(order, id);
        // No anchor, or an end no longer displayed, leaves no range to span.
        if (!from || !to) {
            select(id, Mode::replace, order);
            return;
        }
        const auto [low, high] = std::minmax(*from, *to);
        ids.clear();
        for (std::size_t i = low; i <= high; ++i)
            ids.insert(order[i]);
        // The anchor stays, so the next extend spans from it again: anchor at 2, extended to 5 and
        // then to 1, selects 1 to 2.
        cursor = id;
        return;
    }
    }
}

void LibrarySelection::moveCursor(std::int64_t step, bool extend, const std::vector<QUuid>& order)
{
    if (order.empty())
        return;
    std::optional<std::size_t> base;
    // A toggle can leave the cursor on a deselected board; the first selected one displayed then
    // serves as base.
    if (cursor && ids.contains(*cursor))
        base = position(order, *cursor);
    if (!base) {
        const auto it = std::find_if(order.begin(), order.end(), [&](const QUuid& id) { return ids.contains(id); });
        if (it != order.end())
            base = std::size_t(it - order.begin());
    }
    if (!base) {
        // Nothing displayed is selected: start at one end, without the step.
        select(step > 0 ? order.front() : order.back(), Mode::replace, order);
        return;
    }
    // Clamped without overflow, whatever the step.
    const auto last = static_cast<std::int64_t>(order.size() - 1);
    // With 5 boards and current 3, a step of 10 exceeds 4 - 3 and lands on 4.
    const auto current = static_cast<std::int64_t>(*base);
    std::int64_t target;
    if (step >= 0)
        target = step > last - current ? last : current + step;
    else
        target = step < -current ? 0 : current + step;
    select(order[std::size_t(target)], extend ? Mode::extend : Mode::replace, order);
}

} // namespace zuvo
