#pragma once
// A hash map from item ids to values with flat storage: the values sit in one
// dense array (iteration order is unspecified, as with std::unordered_map) and a
// power-of-two index table finds them by linear probing. It offers the subset of
// std::unordered_map the layout's users need, without one allocation per entry,
// which matters for maps rebuilt with every board change. References stay valid
// until the next insertion or erasure.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace zuvo {

template <class V> class IDMap {
public:
    using key_type = std::int64_t;
    using mapped_type = V;
    using value_type = std::pair<std::int64_t, V>;
    using size_type = std::size_t;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    IDMap() = default;
    IDMap(std::initializer_list<value_type> values)
    {
        reserve(values.size());
        for (const value_type& value : values)
            insert(value);
    }

    // A map over values whose keys are known to be distinct, without checking.
    static IDMap fromDistinct(std::vector<value_type> values)
    {
        IDMap map;
        map.values_ = std::move(values);
        map.rehash(capacityFor(map.values_.size()));
        return map;
    }

    iterator begin() { return values_.data(); }
    iterator end() { return values_.data() + values_.size(); }
    const_iterator begin() const { return values_.data(); }
    const_iterator end() const { return values_.data() + values_.size(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    size_type size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }

    void clear()
    {
        values_.clear();
        std::fill(slots_.begin(), slots_.end(), emptySlot);
    }

    void reserve(size_type count)
    {
        values_.reserve(count);
        if (capacityFor(count) > slots_.size())
            rehash(capacityFor(count));
    }

    iterator find(key_type key)
    {
        const std::uint32_t index = indexOf(key);
        return index == none ? end() : begin() + index;
    }
    const_iterator find(key_type key) const
    {
        const std::uint32_t index = indexOf(key);
        return index == none ? end() : begin() + index;
    }
    bool contains(key_type key) const { return indexOf(key) != none; }

    // Hints for loops that look many keys up: request the slot line where the
    // key's probe starts, and, once that line is cached, the line of the key's
    // value. Neither changes anything or reads a value.
    void prefetchSlot(key_type key) const
    {
        if (!slots_.empty())
            __builtin_prefetch(&slots_[hashOf(key) & (slots_.size() - 1)]);
    }
    void prefetchValue(key_type key) const
    {
        if (slots_.empty())
            return;
        const std::uint64_t hash = hashOf(key);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = slots_[i];
            if (indexIn(slot) == none)
                return;
            if (tagOf(slot) == tagOf(hash)) {
                __builtin_prefetch(&values_[indexIn(slot)]);
                return;
            }
        }
    }
    size_type count(key_type key) const { return contains(key) ? 1 : 0; }

    V& at(key_type key)
    {
        const std::uint32_t index = indexOf(key);
        if (index == none)
            throw std::out_of_range("IDMap::at: no such id");
        return values_[index].second;
    }
    const V& at(key_type key) const { return const_cast<IDMap*>(this)->at(key); }

    template <class... Args> std::pair<iterator, bool> try_emplace(key_type key, Args&&... args)
    {
        if (capacityFor(values_.size() + 1) > slots_.size())
            rehash(capacityFor(values_.size() + 1));
        // One probe finds the key or the empty slot where it belongs.
        const std::uint64_t hash = hashOf(key);
        const std::uint64_t tag = tagOf(hash);
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        for (;; i = (i + 1) & mask) {
            const std::uint64_t slot = slots_[i];
            if (indexIn(slot) == none)
                break;
            if (tagOf(slot) == tag && values_[indexIn(slot)].first == key)
                return {begin() + indexIn(slot), false};
        }
        values_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                             std::forward_as_tuple(std::forward<Args>(args)...));
        slots_[i] = slotFor(hash, static_cast<std::uint32_t>(values_.size() - 1));
        return {end() - 1, true};
    }
    template <class... Args> std::pair<iterator, bool> emplace(key_type key, Args&&... args)
    {
        return try_emplace(key, std::forward<Args>(args)...);
    }
    std::pair<iterator, bool> insert(const value_type& value) { return try_emplace(value.first, value.second); }
    std::pair<iterator, bool> insert(value_type&& value) { return try_emplace(value.first, std::move(value.second)); }
    template <class M> std::pair<iterator, bool> insert_or_assign(key_type key, M&& mapped)
    {
        if (const std::uint32_t index = indexOf(key); index != none) {
            values_[index].second = std::forward<M>(mapped);
            return {begin() + index, false};
        }
        return try_emplace(key, std::forward<M>(mapped));
    }
    V& operator[](key_type key) { return try_emplace(key).first->second; }

    size_type erase(key_type key)
    {
        std::size_t slot = slotOf(key);
        if (slot == npos)
            return 0;
        const std::uint32_t index = indexIn(slots_[slot]);
        removeSlot(slot);
        // Move the last value into the gap and point its slot at the new place.
        const std::uint32_t last = static_cast<std::uint32_t>(values_.size() - 1);
        if (index != last) {
            const std::size_t lastSlot = slotOf(values_[last].first);
            slots_[lastSlot] = (slots_[lastSlot] & ~std::uint64_t{0xffffffffu}) | index;
            values_[index] = std::move(values_[last]);
        }
        values_.pop_back();
        return 1;
    }

    // Removes the element at `position`; the last element takes its place, so the
    // returned iterator (the same position) points at the next one to visit.
    iterator erase(const_iterator position)
    {
        const std::size_t index = static_cast<std::size_t>(position - begin());
        erase(values_[index].first);
        return begin() + index;
    }

    // Same keys with equal values, whatever the order.
    bool operator==(const IDMap& other) const
    {
        if (size() != other.size())
            return false;
        for (const value_type& value : values_) {
            const auto found = other.find(value.first);
            if (found == other.end() || !(found->second == value.second))
                return false;
        }
        return true;
    }

private:
    // A slot holds the value's index in its low half and the high half of the
    // key's hash as a tag, so probing compares tags and reads a value only when
    // the tags agree: lookups touch the slot table and, for a hit, the one value.
    static constexpr std::uint32_t none = 0xffffffffu;
    static constexpr std::uint64_t emptySlot = none;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Room for the count at a load of at most two thirds.
    static std::size_t capacityFor(std::size_t count)
    {
        return std::bit_ceil(std::max<std::size_t>(8, count + count / 2 + 1));
    }

    static std::uint64_t hashOf(key_type key)
    {
        std::uint64_t x = static_cast<std::uint64_t>(key);
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ULL;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebULL;
        return x ^ (x >> 31);
    }
    static std::uint32_t indexIn(std::uint64_t slot) { return static_cast<std::uint32_t>(slot); }
    static std::uint64_t tagOf(std::uint64_t hash) { return hash & ~std::uint64_t{0xffffffffu}; }
    static std::uint64_t slotFor(std::uint64_t hash, std::uint32_t index) { return tagOf(hash) | index; }

    std::size_t slotOf(key_type key) const
    {
        if (slots_.empty())
            return npos;
        const std::uint64_t hash = hashOf(key);
        const std::uint64_t tag = tagOf(hash);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = slots_[i];
            if (indexIn(slot) == none)
                return npos;
            if (tagOf(slot) == tag && values_[indexIn(slot)].first == key)
                return i;
        }
    }

    std::uint32_t indexOf(key_type key) const
    {
        const std::size_t slot = slotOf(key);
        return slot == npos ? none : indexIn(slots_[slot]);
    }

    std::size_t freeSlotFor(std::uint64_t hash) const
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        while (indexIn(slots_[i]) != none)
            i = (i + 1) & mask;
        return i;
    }

    // Backward-shift deletion keeps every probe sequence unbroken without tombstones.
    void removeSlot(std::size_t hole)
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = (hole + 1) & mask; indexIn(slots_[i]) != none; i = (i + 1) & mask) {
            const std::size_t home = hashOf(values_[indexIn(slots_[i])].first) & mask;
            // The entry may move back into the hole when its home is not in (hole, i].
            if (((i - home) & mask) >= ((i - hole) & mask)) {
                slots_[hole] = slots_[i];
                hole = i;
            }
        }
        slots_[hole] = emptySlot;
    }

    void rehash(std::size_t capacity)
    {
        slots_.assign(capacity, emptySlot);
        for (std::size_t index = 0; index < values_.size(); ++index) {
            const std::uint64_t hash = hashOf(values_[index].first);
            slots_[freeSlotFor(hash)] = slotFor(hash, static_cast<std::uint32_t>(index));
        }
    }

    std::vector<value_type> values_;
    std::vector<std::uint64_t> slots_;
};

} // namespace zuvo
