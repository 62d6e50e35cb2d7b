#pragma once
// The text of sticky-note labels laid out ahead of need, by item id. A label
// too small to read, whose text is costly to lay out (many style runs or many
// characters), waits here to be laid out in the background; the zoom that
// makes it legible takes the text laid out instead of laying it out on the
// window's thread. An entry serves only a label of the very inputs it was
// laid out for. One per canvas view, emptied when it loads a document;
// written on the main thread only: a pass's labels read it on the workers
// while nothing is stored, and the pass drops what they took after them.
#include "ui/Canvas/Layers/ItemLayer.h"
#include "ui/Canvas/Text/BoundedText.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace zuvo {

class LabelTextCache {
public:
    // A note's text laid out as its label lays it out at any zoom it shows it.
    struct Entry {
        ItemLayer::TextKey key;
        double points = 0;      // the font size
        double width = 0;       // of the lines, in text points
        double heightLimit = 0; // down to which they are laid out
        BoundedText text;
    };

    // Entries kept at most: a hostile note's text laid out costs about 100 kB.
    static constexpr std::size_t capacity = 128;

    const Entry* find(std::int64_t id) const;
    // Keeps the entry while there is room, and then the label no longer waits.
    void store(std::int64_t id, Entry entry);
    // The label of the id is laid out or gone: its entry and its wait are dropped.
    void erase(std::int64_t id);
    bool isFull() const { return entries_.size() >= capacity; }

    // The labels that wait to be legible, and a count that grows with each
    // new one, so that a scan knows when to look again.
    void wait(std::int64_t id);
    const std::unordered_set<std::int64_t>& waiting() const { return waiting_; }
    std::uint64_t waitsAdded() const { return waitsAdded_; }

    void clear();

private:
    std::unordered_map<std::int64_t, Entry> entries_;
    std::unordered_set<std::int64_t> waiting_;
    std::uint64_t waitsAdded_ = 0;
};

} // namespace zuvo
