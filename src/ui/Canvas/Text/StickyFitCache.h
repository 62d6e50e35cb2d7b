#pragma once
// The fitted font sizes of the board's sticky notes, by item id: a note's text
// is fitted once and fitted again only when its text, style, size or scale
// changes, so that zooming and panning (which remake the layers of notes that
// come back into view) measure no text. One per canvas view, emptied when it
// loads a document; written on the main thread only (a pass measures the notes
// it lacks on worker threads, StickyTextFit being pure, and stores what they
// found before its labels are laid out on them, which only read it).
#include "core/Model/Geometry/Size.h"
#include "ui/Canvas/Text/StickyTextFit.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace zuvo {

class StickyFitCache {
public:
    // StickyTextFit::fitFontSize of the content, from the cache while the
    // note's inputs are those it was fitted with.
    double fontSize(std::int64_t id, const StickyTextFit::Content& content);
    // Whether the note's size is known for these inputs.
    bool holds(std::int64_t id, const StickyTextFit::Content& content) const;
    // The size known for these inputs, if any; reads only, so threads that
    // lay labels out may ask at once while nothing is stored.
    std::optional<double> known(std::int64_t id, const StickyTextFit::Content& content) const;
    // Keeps a size measured elsewhere (StickyTextFit::fitFontSize of the content).
    void store(std::int64_t id, const StickyTextFit::Content& content, double fontSize);
    void clear() { entries_.clear(); }
    // Fits measured so far (not answered from the cache).
    std::uint64_t fitCount() const { return fits_; }

private:
    struct Entry {
        QString text;
        SharedTextRuns runs;
        ResolvedStyle style;
        Size size;
        double scale = 0;
        double fontSize = 0;
    };
    // The entry of the id when it was fitted with these inputs.
    const Entry* matching(std::int64_t id, const StickyTextFit::Content& content) const;

    std::unordered_map<std::int64_t, Entry> entries_;
    std::uint64_t fits_ = 0;
};

} // namespace zuvo
