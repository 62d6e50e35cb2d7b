#include "ui/Canvas/Text/StickyFitCache.h"

namespace zuvo {

double StickyFitCache::fontSize(std::int64_t id, const StickyTextFit::Content& content)
{
    const Size size = content.layout.size;
    const double scale = content.layout.scale;
    if (const auto found = entries_.find(id); found != entries_.end()) {
        const Entry& entry = found->second;
        if (entry.size == size && entry.scale == scale && entry.text == content.text && entry.runs == content.runs
            && entry.style == content.style)
            return entry.fontSize;
    }
    ++fits_;
    const double fitted = StickyTextFit::fitFontSize(content);
    entries_.insert_or_assign(id, Entry{content.text, content.runs, content.style, size, scale, fitted});
    return fitted;
}

} // namespace zuvo
