#include "core/BoardWindow/Overview/OverviewDerivation.h"

#include "core/Document/Search/BoardSearch.h"
#include "core/Document/Layout/DocumentGeometry.h"
#include "core/Model/Style/ColorName.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "core/Model/RichText/RichText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace zuvo {

namespace {

bool isFrame(const BoardItem* item) { return item && item->kind == ItemKind::frame; }

// The parent item of `item` in the index; null without a parent or when the
// parent id has no item.
const BoardItem* parentItem(const BoardItem& item, const ItemMap& itemsByID)
{
    if (!item.parent)
        return nullptr;
    const auto it = itemsByID.find(*item.parent);
    return it == itemsByID.end() ? nullptr : it->second;
}

// The containing frame of every indexed item, each parent link followed once
// in all: a frame found for an item is the answer for every item below it.
// Gives the same answers as `containingFrame` for the items the index holds.
class FrameResolver {
public:
    explicit FrameResolver(const ItemMap& itemsByID) : items_(itemsByID) { frames_.reserve(itemsByID.size()); }

    const BoardItem* frameOf(const BoardItem& item)
    {
        const auto indexed = items_.find(item.id);
        if (indexed == items_.end() || indexed->second != &item)
            return containingFrame(item, items_); // a later item with a repeated id
        if (const auto done = frames_.find(item.id); done != frames_.end())
            return done->second;
        resolve(item);
        return frames_.at(item.id);
    }

private:
    // The frame of an item whose parent is `parent` and resolved (or a frame).
    const BoardItem* through(const BoardItem* parent) const
    {
        if (!parent)
            return nullptr;
        return isFrame(parent) ? parent : frames_.at(parent->id);
    }

    void resolve(const BoardItem& start)
    {
        // Follow parents until the answer of the last item on the path is known
        // without going further, or the path closes on itself.
        std::vector<const BoardItem*> path{&start};
        std::unordered_map<std::int64_t, std::size_t> position{{start.id, 0}};
        std::size_t unresolved = 1; // path[0 .. unresolved) still need an answer
        for (;;) {
            const BoardItem* parent = parentItem(*path.back(), items_);
            if (!parent)
                break;
            // Before the frame test: a frame whose parent chain leads back to
            // itself is not its own frame.
            if (const auto seen = position.find(parent->id); seen != position.end()) {
                resolveCycle(path, seen->second);
                unresolved = seen->second;
                break;
            }
            if (isFrame(parent) || frames_.count(parent->id))
                break;
            position.emplace(parent->id, path.size());
            path.push_back(parent);
            unresolved = path.size();
        }
        for (std::size_t i = unresolved; i-- > 0;)
            frames_[path[i]->id] = through(parentItem(*path[i], items_));
    }

    // path[from ..] is a cycle: each item's parent is the next, the last's is
    // path[from]. An item's walk visits the others in cycle order and stops
    // at itself, so its frame is the first frame after it, itself excluded.
    void resolveCycle(const std::vector<const BoardItem*>& path, std::size_t from)
    {
        const std::size_t length = path.size() - from;
        const auto at = [&](std::size_t j) { return path[from + j % length]; };
        std::optional<std::size_t> next;
        for (std::size_t j = 2 * length; j-- > 0;) {
            if (j < length)
                frames_[at(j)->id] = next && *next < j + length ? at(*next) : nullptr;
            if (isFrame(at(j)))
                next = j;
        }
    }

    const ItemMap& items_;
    std::unordered_map<std::int64_t, const BoardItem*> frames_;
};

// The text an overview row shows before trimming: a connector's first caption,
// else the item's rich text, else the html of its source data.
QString sourceText(const BoardItem& item)
{
    if (item.connector && !item.connector->captions.empty()) {
        const JSONValue& first = item.connector->captions[0];
        if (const JSONValue* text = first.member(QStringLiteral("text")))
            if (const QString* s = text->asString())
                return *s;
    }
    if (item.text)
        return *item.text;
    if (const JSONValue* html = item.source.member(QStringLiteral("html")))
        if (const QString* s = html->asString())
            return *s;
    return {};
}

} // namespace

const BoardItem* containingFrame(const BoardItem& item, const ItemMap& itemsByID)
{
    std::unordered_set<std::int64_t> visited{item.id};
    std::optional<std::int64_t> next = item.parent;
    while (next) {
        if (!visited.insert(*next).second)
            return nullptr;
        const auto it = itemsByID.find(*next);
        if (it == itemsByID.end() || !it->second)
            return nullptr;
        if (isFrame(it->second))
            return it->second;
        next = it->second->parent;
    }
    return nullptr;
}

QString frameTitle(const BoardItem& frame)
{
    const QString title = frame.text ? RichText::plainText(*frame.text).trimmed() : QString();
    return title.isEmpty() ? QStringLiteral("Untitled frame") : title;
}

Point boundingTopLeft(std::int64_t id, const LayoutMap& layouts)
{
    const auto it = layouts.find(id);
    if (it == layouts.end()) {
        constexpr double far = std::numeric_limits<double>::max();
        return {far, far};
    }
    return rotatedBoundingBox(it->second).origin;
}

std::vector<BoardOverviewItem> buildOverviewItems(const Board& board, const LayoutMap& layouts)
{
    ItemMap itemsByID;
    itemsByID.reserve(board.items.size());
    for (const BoardItem& item : board.items)
        itemsByID.emplace(item.id, &item); // the first item with an id holds it
    FrameResolver frames(itemsByID);

    struct Placed {
        BoardOverviewItem item;
        Point topLeft;
    };
    std::vector<Placed> placed;
    placed.reserve(board.items.size());
    std::unordered_map<std::int64_t, QString> titles;
    for (const BoardItem& boardItem : board.items) {
        const std::optional<BoardItemType> type = boardItemTypeForKind(boardItem.kind);
        if (!type)
            continue;
        QString text = RichText::plainText(sourceText(boardItem)).trimmed();
        if (text.isEmpty())
            continue;

        BoardOverviewItem row;
        row.id = boardItem.id;
        row.text = std::move(text);
        row.type = *type;
        if (const BoardItem* frame = frames.frameOf(boardItem)) {
            row.frameID = frame->id;
            auto title = titles.find(frame->id);
            if (title == titles.end())
                title = titles.emplace(frame->id, frameTitle(*frame)).first;
            row.frame = title->second;
        } else {
            row.frame = QStringLiteral("No frame");
        }
        const std::optional<RGBA> fill = ResolvedStyle::resolve(boardItem, nullptr).fill;
        if (fill && fill->alpha > 0)
            row.color = fill;
        row.colorName = colorName(row.color);
        placed.push_back({std::move(row), boundingTopLeft(boardItem.id, layouts)});
    }

    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return readsBefore(SearchMatch{a.item.id, a.topLeft}, SearchMatch{b.item.id, b.topLeft});
    });
    std::vector<BoardOverviewItem> items;
    items.reserve(placed.size());
    for (Placed& p : placed)
        items.push_back(std::move(p.item));
    return items;
}

} // namespace zuvo
