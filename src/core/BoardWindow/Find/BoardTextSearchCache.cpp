/*
 * Searches a board's text while reusing the folded text of the previous search. Each search first
 * builds a new entry list, taking an old entry where the item's source and HTML are unchanged, and
 * then matches the folded query against it. Hits that have a point in the layout are returned as
 * ids in reading order. The entry list carries over from one search to the next.
 */
#include "core/BoardWindow/Find/BoardTextSearchCache.h"

#include "core/Document/Search/BoardSearch.h"
#include "core/Model/Items/ItemData.h"
#include "core/Model/RichText/RichText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

namespace zuvo {

namespace {

// The HTML an item is searched by, as the board search reads it.
const QString* sourceHTML(const BoardItem& item, bool& isCaption)
{
    isCaption = item.connector.has_value();
    if (item.connector) {
        // Only the first caption of a connector is searched; without captions it has no text.
        if (item.connector->captions.empty())
            return nullptr;
        const JSONValue* text = item.connector->captions[0].member(QStringLiteral("text"));
        return text ? text->asString() : nullptr;
    }
    if (!isSupportedItemKind(item.kind))
        return nullptr;
    // The item's own text wins over the "html" member of its source, which is read only when that
    // text is absent.
    if (item.text)
        return &*item.text;
    const JSONValue* html = item.source.member(QStringLiteral("html"));
    return html ? html->asString() : nullptr;
}

} // namespace

BoardTextSearchCache::Entry BoardTextSearchCache::entryFor(const BoardItem& item, std::size_t position)
{
    bool isCaption = false;
    const QString* html = sourceHTML(item, isCaption);
    const Source source = !html ? Source::none : (isCaption ? Source::caption : Source::text);

    const Entry* old = nullptr;
    // Fast path for a board whose order did not change. If item 7 is removed from 7, 8, 9, item 8
    // now sits at position 0 where 7 was, so the id map is built and finds it at 1.
    if (position < entries_.size() && entries_[position].id == item.id) {
        old = &entries_[position];
    } else {
        if (!byIDBuilt_) {
            byID_.clear();
            // try_emplace keeps the first position when an id occurs twice.
            for (std::size_t i = 0; i < entries_.size(); ++i)
                byID_.try_emplace(entries_[i].id, i);
            byIDBuilt_ = true;
        }
        if (const auto it = byID_.find(item.id); it != byID_.end())
            old = &entries_[it->second];
    }
    // The raw HTML is compared as well as the source, so edited text under the same id is folded
    // again.
    if (old && old->source == source && (!html || old->raw == *html))
        return *old;

    Entry entry;
    entry.id = item.id;
    entry.source = source;
    if (html) {
        entry.raw = *html;
        entry.folded = foldedForBoardSearch(RichText::plainText(*html));
    }
    return entry;
}

std::vector<std::int64_t> BoardTextSearchCache::search(const QString& query, const Board& board,
                                                       const LayoutMap& layouts, const ConnectorPathMap& connectorPaths)
{
    // Every item is brought up to date, whatever the query, so that the next
    // search after an edit folds only what changed.
    std::vector<Entry> entries;
    entries.reserve(board.items.size());
    byIDBuilt_ = false;
    for (std::size_t i = 0; i < board.items.size(); ++i)
        entries.push_back(entryFor(board.items[i], i));
    // Replaced only after the loop, because entryFor reads the old entries and its map holds
    // positions in them.
    entries_ = std::move(entries);

    const QString needle = normalizedNeedle(query);
    if (needle.isEmpty())
        return {};

    std::vector<SearchMatch> matches;
    std::unordered_set<std::int64_t> seen;
    seen.reserve(board.items.size());
    for (const Entry& entry : entries_) {
        // Only the first item with an id is searched, as the layout places that one.
        if (!seen.insert(entry.id).second || entry.folded.isEmpty() || !entry.folded.contains(needle))
            continue;
        // An item without a point in the layout is left out even when its text matches.
        if (const std::optional<Point> point = searchPoint(entry.id, layouts, connectorPaths))
            matches.push_back({entry.id, *point});
    }
    return idsInReadingOrder(std::move(matches));
}

} // namespace zuvo
