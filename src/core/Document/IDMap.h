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
        std::fill(slots_.begin(), slots_.end(), none);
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
        if (const std::uint32_t index = indexOf(key); index != none)
            return {begin() + index, false};
        if (capacityFor(values_.size() + 1) > slots_.size())
            rehash(capacityFor(values_.size() + 1));
        slots_[freeSlotFor(key)] = static_cast<std::uint32_t>(values_.size());
        values_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                             std::forward_as_tuple(std::forward<Args>(args)...));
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
        const std::uint32_t index = slots_[slot];
        removeSlot(slot);
        // Move the last value into the gap and point its slot at the new place.
        const std::uint32_t last = static_cast<std::uint32_t>(values_.size() - 1);
        if (index != last) {
            slots_[slotOf(values_[last].first)] = index;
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
    static constexpr std::uint32_t none = 0xffffffffu;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Room for the count at a load of at most two thirds.
    static std::size_t capacityFor(std::size_t count)
    {
        return std::bit_ceil(std::max<std::size_t>(8, count + count / 2 + 1));
    }

    static std::size_t hashOf(key_type key)
    {
        std::uint64_t x = static_cast<std::uint64_t>(key);
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ULL;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebULL;
        return static_cast<std::size_t>(x ^ (x >> 31));
    }

    std::size_t slotOf(key_type key) const
    {
        if (slots_.empty())
            return npos;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == none)
                return npos;
            if (values_[slots_[i]].first == key)
                return i;
        }
    }

    std::uint32_t indexOf(key_type key) const
    {
        const std::size_t slot = slotOf(key);
        return slot == npos ? none : slots_[slot];
    }

    std::size_t freeSlotFor(key_type key) const
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hashOf(key) & mask;
        while (slots_[i] != none)
            i = (i + 1) & mask;
        return i;
    }

    // Backward-shift deletion keeps every probe sequence unbroken without tombstones.
    void removeSlot(std::size_t hole)
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = (hole + 1) & mask; slots_[i] != none; i = (i + 1) & mask) {
            const std::size_t home = hashOf(values_[slots_[i]].first) & mask;
            // The entry may move back into the hole when its home is not in (hole, i].
            if (((i - home) & mask) >= ((i - hole) & mask)) {
                slots_[hole] = slots_[i];
                hole = i;
            }
        }
        slots_[hole] = none;
    }

    void rehash(std::size_t capacity)
    {
        slots_.assign(capacity, none);
        for (std::size_t index = 0; index < values_.size(); ++index)
            slots_[freeSlotFor(values_[index].first)] = static_cast<std::uint32_t>(index);
    }

    std::vector<value_type> values_;
    std::vector<std::uint32_t> slots_;
};

} // namespace zuvo
