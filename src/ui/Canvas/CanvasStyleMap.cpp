#include "ui/Canvas/CanvasStyleMap.h"

#include "core/Model/Items/GridGeometry.h"
#include "core/Model/RichText/RichText.h"
#include "ui/Canvas/CanvasWorkers.h"

#include <optional>

namespace zuvo {

namespace {

// The item's text, else a string "html" member of its source.
std::optional<QString> textSource(const BoardItem& item)
{
    if (item.text)
        return item.text;
    if (const JSONValue* html = item.source.member(QStringLiteral("html")))
        if (const QString* string = html->asString())
            return *string;
    return std::nullopt;
}

} // namespace

CanvasStyleMap itemStyles(const std::vector<BoardItem>& items)
{
    std::unordered_map<std::int64_t, GridGeometry> tables;
    for (const BoardItem& item : items)
        if (std::optional<GridGeometry> grid = GridGeometry::fromItem(item))
            tables.insert_or_assign(item.id, std::move(*grid));

    // Reading the texts is the costly part of a large board's load (linear in
    // its HTML, each item on its own), so it is spread over the canvas's workers.
    std::vector<std::optional<QString>> sources(items.size());
    std::vector<std::vector<TextRun>> runs(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        sources[i] = textSource(items[i]);
    CanvasWorkers::forEach(items.size(), [&](std::size_t i) {
        if (sources[i])
            runs[i] = RichText::runs(*sources[i]);
    });

    CanvasStyleMap map;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const BoardItem& item = items[i];
        const GridGeometry* context = nullptr;
        if (item.parent)
            if (const auto table = tables.find(*item.parent); table != tables.end())
                context = &table->second;
        map.styles.insert_or_assign(item.id, ResolvedStyle::resolve(item, context));
        if (sources[i]) {
            map.runs.insert_or_assign(item.id, std::move(runs[i]));
            map.sources.insert_or_assign(item.id, std::move(*sources[i]));
        }
    }
    return map;
}

} // namespace zuvo
