/*
 * Keeps one fitted font size per id together with the inputs it was fitted to, and reuses it only
 * while those inputs compare equal. A miss in fontSize runs the fit and replaces the id's entry;
 * storeAhead enters a size measured beforehand.
 */
#include "ui/Canvas/Text/StickyFitCache.h"

namespace zuvo {

// The result points into entries_, so it must not be kept across a store.
const StickyFitCache::Entry* StickyFitCache::matching(std::int64_t id, const StickyTextFit::Content& content) const
{
    const auto found = entries_.find(id);
    if (found == entries_.end())
        return nullptr;
    const Entry& entry = found->second;
    const bool same = entry.size == content.layout.size && entry.scale == content.layout.scale
                      && entry.text == content.text && entry.runs == content.runs && entry.style == content.style;
    return same ? &entry : nullptr;
}

double StickyFitCache::fontSize(std::int64_t id, const StickyTextFit::Content& content)
{
    if (const Entry* entry = matching(id, content))
        return entry->fontSize;
    const double fitted = StickyTextFit::fitFontSize(content);
    store(id, content, fitted);
    return fitted;
}

std::optional<double> StickyFitCache::known(std::int64_t id, const StickyTextFit::Content& content) const
{
    if (const Entry* entry = matching(id, content))
        return entry->fontSize;
    return std::nullopt;
}

bool StickyFitCache::holds(std::int64_t id, const StickyTextFit::Content& content) const
{
    return matching(id, content) != nullptr;
}

bool StickyFitCache::sameInputs(const StickyTextFit::Content& a, const StickyTextFit::Content& b)
{
    // Compares the same five inputs as matching; an input added to one belongs in the other too.
    return a.layout.size == b.layout.size && a.layout.scale == b.layout.scale && a.text == b.text && a.runs == b.runs
           && a.style == b.style;
}

bool StickyFitCache::storeAhead(std::int64_t id, const StickyTextFit::Content& measured,
                                const StickyTextFit::Content& current, double fontSize)
{
    // A size measured for content that has since changed is refused, and one already held is not
    // stored or counted again.
    if (!sameInputs(measured, current) || holds(id, current))
        return false;
    store(id, current, fontSize);
    return true;
}

void StickyFitCache::store(std::int64_t id, const StickyTextFit::Content& content, double fontSize)
{
    // Counts stores, including those from storeAhead and those that replace an entry, so it can
    // exceed the number of ids.
    ++fits_;
    entries_.insert_or_assign(
        id, Entry{content.text, content.runs, content.style, content.layout.size, content.layout.scale, fontSize});
}

} // namespace zuvo
