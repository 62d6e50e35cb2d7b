/*
 * Filters and sorts library entries for display. apply keeps the entries that pass section, star
 * filter and search term, builds their sort keys, sorts positions instead of entries and copies
 * the result out last. areInIncreasingOrder compares two entries directly, and both go through
 * orderOf, dateKey and before, so a change to an ordering rule belongs in those helpers to keep
 * the two in agreement.
 */
#include "core/Library/Browsing/LibraryQuery.h"

#include "core/Library/Browsing/LibraryText.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace zuvo {

namespace {

// An absent date counts as the distant past.
constexpr qint64 kDistantPast = std::numeric_limits<qint64>::min();

qint64 msecs(const QDateTime& d) { return d.toMSecsSinceEpoch(); }
// With newest first, the smallest possible value puts entries without a date at the end.
qint64 msecs(const std::optional<QDateTime>& d) { return d ? d->toMSecsSinceEpoch() : kDistantPast; }

enum class Order { trash, lastOpened, name, created, modified };

Order orderOf(const LibraryQuery& q)
{
    // Trash is decided before the chosen sort is read, so trashed boards are ordered by when they
    // were trashed whatever sort is set.
    if (q.section.kind() == LibrarySection::Kind::trash)
        return Order::trash;
    switch (q.effectiveSort()) {
    case LibrarySort::lastOpened:
        return Order::lastOpened;
    case LibrarySort::name:
        return Order::name;
    case LibrarySort::created:
        return Order::created;
    case LibrarySort::modified:
        return Order::modified;
    }
    return Order::lastOpened;
}

// The dates an order looks at, read once per entry: the primary date and the
// tie-break (for the name order only the tie-break, createdAt).
struct DateKey {
    qint64 first = 0;
    qint64 second = 0;
};

DateKey dateKey(Order order, const BoardEntry& e)
{
    switch (order) {
    case Order::trash:
        return {msecs(e.trashedAt), 0};
    case Order::lastOpened:
        return {msecs(e.lastOpenedAt), msecs(e.modifiedAt)};
    case Order::name:
        return {msecs(e.createdAt), 0};
    case Order::created:
        return {msecs(e.createdAt), 0};
    case Order::modified:
        return {msecs(e.modifiedAt), 0};
    }
    return {};
}

// Dates newest first; names A to Z (titleOrder < 0: a's title first), equal
// names by the earlier creation.
bool before(Order order, const DateKey& a, const DateKey& b, int titleOrder)
{
    switch (order) {
    case Order::lastOpened:
        // Two boards that were never opened share the same first value, so the more recently
        // modified one comes first.
        if (a.first != b.first)
            return a.first > b.first;
        return a.second > b.second;
    case Order::name:
        if (titleOrder != 0)
            return titleOrder < 0;
        // This runs the other way from the date orders: of two boards with equal names, the older
        // one leads.
        return a.first < b.first;
    case Order::trash:
    case Order::created:
    case Order::modified:
        return a.first > b.first;
    }
    return false;
}

bool passes(const LibraryQuery& q, const BoardEntry& e, const QString& foldedTerm)
{
    if (!q.section.contains(e))
        return false;
    if (q.filter == LibraryFilter::starred && !e.isStarred)
        return false;
    // The title is folded like the term, so both sides compare in the same form; an empty term
    // lets every title through.
    return foldedTerm.isEmpty() || foldedForTitleSearch(e.title).contains(foldedTerm);
}

} // namespace

LibrarySort LibraryQuery::effectiveSort() const
{
    // The recent section fixes its own order and leaves the stored sort untouched for other
    // sections.
    return section.kind() == LibrarySection::Kind::recent ? LibrarySort::lastOpened : sort;
}

bool LibraryQuery::areInIncreasingOrder(const BoardEntry& a, const BoardEntry& b) const
{
    const Order order = orderOf(*this);
    const int titleOrder = order == Order::name ? standardTitleCollator().compare(a.title, b.title) : 0;
    return before(order, dateKey(order, a), dateKey(order, b), titleOrder);
}

std::vector<BoardEntry> LibraryQuery::apply(const std::vector<BoardEntry>& entries) const
{
    const QString term = foldedForTitleSearch(search.trimmed());
    // The pointers refer into the caller's vector, which spares copying entries that are filtered
    // out or moved during the sort.
    std::vector<const BoardEntry*> kept;
    for (const auto& e : entries)
        if (passes(*this, e, term))
            kept.push_back(&e);

    // Keys are made once per entry, not once per comparison.
    const Order order = orderOf(*this);
    std::vector<DateKey> dates;
    dates.reserve(kept.size());
    for (const auto* e : kept)
        dates.push_back(dateKey(order, *e));
    std::vector<QCollatorSortKey> titles;
    if (order == Order::name) {
        const QCollator collator = standardTitleCollator();
        titles.reserve(kept.size());
        for (const auto* e : kept)
            titles.push_back(collator.sortKey(e->title));
    }

    // Sorting positions leaves dates and titles lined up with kept, so one index reads all three.
    std::vector<std::size_t> positions(kept.size());
    std::iota(positions.begin(), positions.end(), std::size_t{0});
    // The sort is stable, so entries that tie on every key keep their order from the input.
    std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
        const int titleOrder = titles.empty() ? 0 : titles[a].compare(titles[b]);
        return before(order, dates[a], dates[b], titleOrder);
    });

    std::vector<BoardEntry> result;
    result.reserve(kept.size());
    for (std::size_t p : positions)
        result.push_back(*kept[p]);
    return result;
}

} // namespace zuvo
