/*
 * Builds the style and text maps of a board in one call. Styles are resolved first, because how
 * much of a text is read depends on its item's style as well as its place in the layout. The texts
 * are then parsed, possibly in parallel, into slots by item index, and the maps are filled
 * afterwards on the calling thread.
 */
#include "ui/Canvas/Render/CanvasStyleMap.h"

#include "core/Model/Items/GridGeometry.h"
#include "core/Model/RichText/RichText.h"
#include "ui/Canvas/Render/CanvasWorkers.h"
#include "ui/Canvas/Render/ShownTextCharacters.h"

#include <limits>
#include <optional>

namespace zuvo {

std::optional<QString> itemTextSource(const BoardItem& item)
{
    // A text that is set but empty still wins over the "html" member.
    if (item.text)
        return item.text;
    if (const JSONValue* html = item.source.member(QStringLiteral("html")))
        if (const QString* string = html->asString())
            return *string;
    return std::nullopt;
}

qsizetype readTextCharacters(const BoardItem& item, const ResolvedStyle& style, const CanvasLayout* layout)
{
    if (!layout)
        return std::numeric_limits<qsizetype>::max();
    const auto placed = layout->layouts.find(item.id);
    if (placed == layout->layouts.end())
        return 64; // not drawn; read further once it is placed
    return shownTextCharacters(item.kind, placed->second, style);
}

CanvasStyleMap itemStyles(const std::vector<BoardItem>& items, const CanvasLayout* layout)
{
    std::unordered_map<std::int64_t, GridGeometry> tables;
    // Collected before any style is resolved, so that a cell may come before its table in `items`.
    for (const BoardItem& item : items)
        if (std::optional<GridGeometry> grid = GridGeometry::fromItem(item))
            tables.insert_or_assign(item.id, std::move(*grid));

    std::vector<ResolvedStyle> styles;
    styles.reserve(items.size());
    for (const BoardItem& item : items) {
        // Stays null for an item without a parent, or whose parent gave no grid.
        const GridGeometry* context = nullptr;
        if (item.parent)
            if (const auto table = tables.find(*item.parent); table != tables.end())
                context = &table->second;
        styles.push_back(ResolvedStyle::resolve(item, context));
    }

    // Reading the texts is the costly part of a large board's load (linear in
    // what is read of its HTML, each item on its own), so it is spread over
    // the canvas's workers.
    std::vector<std::optional<ReadText>> sources(items.size());
    std::vector<SharedTextRuns> runs(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        if (std::optional<QString> source = itemTextSource(items[i]))
            sources[i] = ReadText{std::move(*source), readTextCharacters(items[i], styles[i], layout)};
    // Each call writes only `runs[i]` and reads its own source, so the slots need no lock.
    CanvasWorkers::forEach(items.size(), [&](std::size_t i) {
        if (!sources[i])
            return;
        RichText::Prefix read = RichText::leadingRuns(sources[i]->source, sources[i]->bound);
        runs[i] = SharedTextRuns(std::move(read.runs), read.continues);
    });

    CanvasStyleMap map;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const BoardItem& item = items[i];
        map.styles.insert_or_assign(item.id, std::move(styles[i]));
        if (sources[i]) {
            // A text of 10 characters read with a bound of 64 is complete: with the bound raised
            // to the maximum, `serves` accepts a later need of 500 without another read.
            if (!runs[i].continues())
                sources[i]->bound = std::numeric_limits<qsizetype>::max(); // the whole text
            map.runs.insert_or_assign(item.id, std::move(runs[i]));
            map.sources.insert_or_assign(item.id, std::move(*sources[i]));
        }
    }
    return map;
}

} // namespace zuvo
