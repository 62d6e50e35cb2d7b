#pragma once
// The fitted font sizes of the board's sticky notes, by item id: a note's text
// is fitted once and fitted again only when its text, style, size or scale
// changes, so that zooming and panning (which remake the layers of notes that
// come back into view) measure no text. One per canvas view, emptied when it
// loads a document; written on the main thread only (a pass measures the notes
// it lacks on worker threads, StickyTextFit being pure, and stores what they
// found before its labels are laid out on them, which only read it). The
// notes not yet in view are fitted ahead on the workers between passes, and
// kept only while what they were fitted from is still the note's.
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
    // Keeps a size measured ahead from `measured` when those are the note's
    // inputs now (`current`) and no size is known for them; true when kept.
    bool storeAhead(std::int64_t id, const StickyTextFit::Content& measured, const StickyTextFit::Content& current,
                    double fontSize);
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
    // Whether the fit of one is the fit of the other.
    static bool sameInputs(const StickyTextFit::Content& a, const StickyTextFit::Content& b);
    // The entry of the id when it was fitted with these inputs.
    const Entry* matching(std::int64_t id, const StickyTextFit::Content& content) const;

    std::unordered_map<std::int64_t, Entry> entries_;
    std::uint64_t fits_ = 0;
};

} // namespace zuvo
