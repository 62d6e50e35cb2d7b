#pragma once
// The items an edit replaces in place: ids ascending, each with its value before
// and after the edit. The values live in shared column storage so that a long
// undo history of large moves stays small: an edit recorded right after another
// one over the same items reuses that edit's "after" values as its "before"
// values, and values that differ from their base item only in the x and y of
// their position keep just those two numbers.
#include "core/Model/BoardItem.h"
#include "core/Model/Geometry/Point.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zuvo {

class ChangeSet {
public:
    std::size_t size() const { return ids_ ? ids_->size() : 0; }
    bool empty() const { return size() == 0; }
    // The ids, ascending.
    const std::vector<std::int64_t>& ids() const;
    std::int64_t idAt(std::size_t i) const { return ids()[i]; }
    BoardItem beforeAt(std::size_t i) const { return before_.at(i); }
    BoardItem afterAt(std::size_t i) const { return after_.at(i); }
    // The entry index of an id, if the set holds it.
    std::optional<std::size_t> find(std::int64_t id) const;

    // Adds the entry, or replaces the entry the id already has.
    void set(std::int64_t id, BoardItem before, BoardItem after);

    // Re-expresses the stored values in storage shared with `earlier` (normally
    // the edit recorded just before this one) and with this set's own "before"
    // values where they agree; the values themselves do not change.
    void shareStorage(const ChangeSet* earlier);

    // Same ids with equal before and after values.
    bool operator==(const ChangeSet& other) const;

private:
    // A list of item values: base items, optionally with their position's x and y
    // replaced entry by entry.
    class Column {
    public:
        std::size_t size() const { return items_ ? items_->size() : 0; }
        BoardItem at(std::size_t i) const;
        // at(i) == item, without building the value when it can be avoided.
        bool equalsAt(std::size_t i, const BoardItem& item) const;
        void insert(std::size_t i, BoardItem item);
        void assign(std::size_t i, BoardItem item);
        // When every value equals the matching base of `bases` but for its
        // position's x and y, keeps only those numbers over the shared bases.
        void rebase(const Column& bases);

    private:
        // Makes the storage this column's own, with no centre overrides.
        std::vector<BoardItem>& mutableItems();

        // Copied on write: storage shared with another column is copied before
        // this column first changes it, so a shared vector never changes.
        std::shared_ptr<std::vector<BoardItem>> items_;
        std::shared_ptr<const std::vector<Point>> centres_; // null: the items as stored
    };

    std::vector<std::int64_t>& mutableIDs();

    std::shared_ptr<std::vector<std::int64_t>> ids_; // copied on write, as the columns' items
    Column before_;
    Column after_;
};

} // namespace zuvo
