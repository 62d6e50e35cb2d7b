#pragma once
// A set of item ids in one flat table: open addressing with linear probing
// over a power-of-two array at most half full, each id placed by the salted
// ItemIDHash. Sized once for the ids it is told to expect, it allocates
// nothing per id and a lookup reads one run of neighbouring slots, where a
// node-based set would allocate a node per id and chase a pointer per probe.
// It grows (doubling) only past the expected count.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zuvo {

class ItemIDSet {
public:
    explicit ItemIDSet(std::size_t expected = 0);

    // True when the id was not in the set yet.
    bool insert(std::int64_t id);
    bool contains(std::int64_t id) const;
    std::size_t size() const { return size_; }

private:
    // An empty slot holds this value; the id itself is kept aside.
    static constexpr std::int64_t kEmpty = INT64_MIN;

    std::size_t slotOf(std::int64_t id) const;
    void grow();

    std::vector<std::int64_t> slots_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
    bool holdsEmptyMarker_ = false;
};

} // namespace zuvo
