#pragma once
// One undoable change to a board's item list: items replaced in place (before and
// after), items appended, and items taken out with their former positions. The
// same value applied forwards makes the change and applied backwards undoes it.
#include "core/Document/History/ChangeSet.h"
#include "core/Model/BoardItem.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zuvo {

class BoardEdit {
public:
    struct Change {
        BoardItem before;
        BoardItem after;
        bool operator==(const Change&) const = default;
    };
    struct Removal {
        std::size_t index = 0; // the item's position in the list when the edit was made
        BoardItem item;
        bool operator==(const Removal&) const = default;
    };

    bool isEmpty() const { return changed_.empty() && added_.empty() && removed_.empty(); }

    // Items replaced in place, keyed by id (ascending).
    const ChangeSet& changed() const { return changed_; }
    // Adds or replaces the entry of `id`; both values carry that id.
    void setChange(std::int64_t id, BoardItem before, BoardItem after);
    std::optional<Change> change(std::int64_t id) const;

    // Items appended to the end of the list, in this order.
    const std::vector<BoardItem>& added() const { return added_; }
    void add(BoardItem item) { added_.push_back(std::move(item)); }

    // Items taken out of the list, in the order they were noted.
    const std::vector<Removal>& removed() const { return removed_; }
    void remove(std::size_t index, BoardItem item) { removed_.push_back({index, std::move(item)}); }

    // Forwards: replaces the first item of each changed id by its "after" value,
    // takes out the removed items by their recorded positions and appends the
    // added ones. Backwards: takes the added items off the end, puts the removed
    // ones back at their positions (lowest first) and restores the "before"
    // values. Removal and re-insertion go by position, so an item that merely
    // shares an id with a removed or added one is never touched.
    void apply(std::vector<BoardItem>& items, bool forward) const;

    // Lets this edit keep its values in storage shared with `earlier`, the edit
    // recorded just before it; the edit's values do not change.
    void shareStorage(const BoardEdit* earlier);

    bool operator==(const BoardEdit& other) const;

private:
    ChangeSet changed_;
    std::vector<BoardItem> added_;
    std::vector<Removal> removed_;
};

} // namespace zuvo
