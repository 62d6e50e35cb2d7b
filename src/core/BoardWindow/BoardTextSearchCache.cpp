/*
 * Finds the board items whose text contains a query and returns their ids in reading order. Each
 * search first rebuilds one entry per board item, in item order, through entryFor, which copies
 * the previous search's entry when the item's HTML is unchanged, so the costly plain-text
 * conversion and folding run only for new or edited text. The folded query is then looked up in
 * those entries, hits are given a point from the layouts or connector paths, and the points decide
 * the order.
 */
#include "core/BoardWindow/BoardTextSearchCache.h"

#include "core/Document/BoardSearch.h"
#include "core/Document/Rotation.h"
#include "core/Model/ItemData.h"
#include "core/Model/RichText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

namespace zuvo {

namespace {

struct Match {
    std::int64_t id;
    Point point;
};

// The HTML an item is searched by, as the board search reads it.
const QString* sourceHTML(const BoardItem& item, bool& isCaption)
{
    isCaption = item.connector.has_value();
    if (item.connector) {
        if (item.connector->captions.empty())
            return nullptr;
        // Only the first caption is searched; later ones never produce a match.
        const JSONValue* text = item.connector->captions[0].member(QStringLiteral("text"));
        return text ? text->asString() : nullptr;
    }
    if (!supportedItemKinds().contains(item.kind))
        return nullptr;
    if (item.text)
        return &*item.text;
    const JSONValue* html = item.source.member(QStringLiteral("html"));
    return html ? html->asString() : nullptr;
}

Point boundingTopLeft(const ItemLayout& layout)
{
    // The box around the rotated item is w·c + h·s wide and w·s + h·c high. A 100 by 40 item after
    // a quarter turn (c = 0, s = 1) gives 40 by 100, so its corner lies 20 left of and 50 above
    // the centre.
    const RotationTerms r = rotationTerms(layout.rotation);
    const double c = std::abs(r.cos);
    const double s = std::abs(r.sin);
    const double w = layout.size.width;
    const double h = layout.size.height;
    return {layout.center.x - (w * c + h * s) / 2, layout.center.y - (w * s + h * c) / 2};
}

std::optional<Point> searchPoint(std::int64_t id, const LayoutMap& layouts, const ConnectorPathMap& connectorPaths)
{
    if (const auto it = layouts.find(id); it != layouts.end())
        return boundingTopLeft(it->second);
    if (const auto it = connectorPaths.find(id); it != connectorPaths.end() && !it->second.empty())
        return it->second.front();
    return std::nullopt;
}

// A coordinate that is not a number sorts after every number.
int compareCoordinate(double a, double b)
{
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    // Two NaNs compare equal and one NaN is larger, which keeps the ordering consistent; std::sort
    // has undefined behaviour without that.
    if (aNaN || bNaN)
        return int(aNaN) - int(bNaN);
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Top to bottom, then left to right: (50, 10) comes before (0, 20). The id breaks ties, so equal
// points still give a fixed order.
bool readsBefore(const Match& a, const Match& b)
{
    if (const int y = compareCoordinate(a.point.y, b.point.y))
        return y < 0;
    if (const int x = compareCoordinate(a.point.x, b.point.x))
        return x < 0;
    return a.id < b.id;
}

} // namespace

BoardTextSearchCache::Entry BoardTextSearchCache::entryFor(const BoardItem& item, std::size_t position)
{
    bool isCaption = false;
    const QString* html = sourceHTML(item, isCaption);
    const Source source = !html ? Source::none : (isCaption ? Source::caption : Source::text);

    const Entry* old = nullptr;
    // While no item has moved, the old entry sits at the same position and the id map is never
    // built. An insertion or removal shifts positions, and the first mismatch builds the map for
    // the rest of this search.
    if (position < entries_.size() && entries_[position].id == item.id) {
        old = &entries_[position];
    } else {
        if (!byIDBuilt_) {
            byID_.clear();
            for (std::size_t i = 0; i < entries_.size(); ++i)
                byID_.try_emplace(entries_[i].id, i);
            byIDBuilt_ = true;
        }
        if (const auto it = byID_.find(item.id); it != byID_.end())
            old = &entries_[it->second];
    }
    if (old && old->source == source && (!html || old->raw == *html))
        return *old;

    Entry entry;
    entry.id = item.id;
    entry.source = source;
    if (html) {
        entry.raw = *html;
        entry.folded = foldedForSearch(RichText::plainText(*html));
    }
    return entry;
}

std::vector<std::int64_t> BoardTextSearchCache::search(const QString& query, const Board& board,
                                                       const LayoutMap& layouts,
                                                       const ConnectorPathMap& connectorPaths)
{
    // Every item is brought up to date, whatever the query, so that the next
    // search after an edit folds only what changed.
    std::vector<Entry> entries;
    entries.reserve(board.items.size());
    byIDBuilt_ = false;
    for (std::size_t i = 0; i < board.items.size(); ++i)
        entries.push_back(entryFor(board.items[i], i));
    // Replaced only after the loop, because entryFor reads the previous entries by position and
    // through pointers into them.
    entries_ = std::move(entries);

    QString trimmed = query;
    trimmed.replace(QChar(0x00A0), QChar(u' '));
    trimmed = trimmed.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QString needle = foldedForSearch(trimmed);
    // An empty needle is contained in every string, so it would match every item that has text.
    if (needle.isEmpty())
        return {};

    std::vector<Match> matches;
    std::unordered_set<std::int64_t> seen;
    seen.reserve(board.items.size());
    for (const Entry& entry : entries_) {
        // Only the first item with an id is searched, as the layout places that one.
        if (!seen.insert(entry.id).second || entry.folded.isEmpty() || !entry.folded.contains(needle))
            continue;
        // A match with neither a layout nor a connector path point has no place in the order and
        // is left out.
        if (const std::optional<Point> point = searchPoint(entry.id, layouts, connectorPaths))
            matches.push_back({entry.id, *point});
    }
    std::sort(matches.begin(), matches.end(), readsBefore);
    std::vector<std::int64_t> ids;
    ids.reserve(matches.size());
    for (const Match& m : matches)
        ids.push_back(m.id);
    return ids;
}

} // namespace zuvo
