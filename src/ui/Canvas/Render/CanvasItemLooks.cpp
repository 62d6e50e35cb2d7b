/*
 * Answers which style and text runs an item is drawn with, from maps keyed by item id. A reset
 * fills them in bulk from a document; afterwards a lookup fills or refreshes just the entry it
 * misses. Reading runs goes through the resolved style, as style and layout decide how many
 * characters count. Results are references into the maps: later insertions leave them valid, a
 * reset does not.
 */
#include "ui/Canvas/Render/CanvasItemLooks.h"

#include "core/Document/BoardDocument.h"
#include "core/Model/Items/GridGeometry.h"
#include "core/Model/RichText/RichText.h"

#include <limits>
#include <optional>

namespace zuvo {

namespace {

// The item's rich-text source: its text, else a string "html" member of its source.
const QString* textSource(const BoardItem& item)
{
    // A text that is set but empty still wins over the "html" member.
    if (item.text)
        return &*item.text;
    if (const JSONValue* html = item.source.member(QStringLiteral("html")))
        return html->asString();
    return nullptr;
}

} // namespace

const SharedTextRuns& CanvasItemLooks::noRuns()
{
    static const SharedTextRuns empty;
    return empty;
}

CanvasItemLooks::CanvasItemLooks(const QPointer<BoardDocument>& document) : document_(document) {}

// With no document the maps stay empty and fill on demand; the parse count carries on across
// resets.
void CanvasItemLooks::reset(const BoardDocument* document)
{
    styles_.clear();
    runs_.clear();
    runSources_.clear();
    stickyFits_.clear();
    labelTexts_.clear();
    if (!document)
        return;
    const std::vector<BoardItem>& items = document->board().items;
    CanvasStyleMap map = itemStyles(items, &document->layout());
    for (const BoardItem& item : items) {
        if (const auto found = map.styles.find(item.id); found != map.styles.end())
            styles_.insert_or_assign(item.id, CachedStyle{item.miroID, found->second});
        else
            styles_.erase(item.id);
    }
    // The texts read here are not read again by the first render pass.
    textParses_ += map.runs.size();
    runs_ = std::move(map.runs);
    runSources_ = std::move(map.sources);
}

const SharedTextRuns& CanvasItemLooks::textRuns(const BoardItem& item)
{
    const QString* source = textSource(item);
    const auto cachedRuns = [&]() -> const SharedTextRuns& {
        const auto found = runs_.find(item.id);
        return found != runs_.end() ? found->second : noRuns();
    };
    // Read as far as the item's box can show it.
    const qsizetype needed = source && document_ ? readTextCharacters(item, resolvedStyle(item), &document_->layout())
                                                 : std::numeric_limits<qsizetype>::max();
    const auto parsedFrom = runSources_.find(item.id);
    if (parsedFrom != runSources_.end()) {
        if (!source) {
            // Both entries go together, so a text given to the item later is parsed afresh.
            runs_.erase(item.id);
            runSources_.erase(parsedFrom);
            return noRuns();
        }
        if (parsedFrom->second.serves(*source, needed))
            return cachedRuns();
    } else if (!source) {
        // Past this branch the source is never null, which the parse below relies on.
        return cachedRuns();
    }
    ++textParses_;
    SharedTextRuns& slot = runs_[item.id];
    RichText::Prefix read = RichText::leadingRuns(*source, needed);
    slot = SharedTextRuns(std::move(read.runs), read.continues);
    // A text read to its end is recorded as read without limit. With 200 characters needed, a text
    // of 50 is stored with the maximum, so a larger box needs no new parse; one of 1000 is stored
    // with 200.
    runSources_.insert_or_assign(item.id,
                                 ReadText{*source, read.continues ? needed : std::numeric_limits<qsizetype>::max()});
    return slot;
}

const ResolvedStyle& CanvasItemLooks::resolvedStyle(const BoardItem& item)
{
    if (const auto found = styles_.find(item.id); found != styles_.end() && found->second.miroID == item.miroID)
        return found->second.style;
    // A table cell takes its table's styling.
    std::optional<GridGeometry> grid;
    // Without a document or the table, the cell resolves with no grid, and that result is cached
    // too.
    if (item.kind == ItemKind::gridText && item.parent && document_)
        if (const BoardItem* table = document_->item(*item.parent))
            grid = GridGeometry::fromItem(*table);
    CachedStyle& slot = styles_[item.id];
    slot = CachedStyle{item.miroID, ResolvedStyle::resolve(item, grid ? &*grid : nullptr)};
    return slot.style;
}

} // namespace zuvo
