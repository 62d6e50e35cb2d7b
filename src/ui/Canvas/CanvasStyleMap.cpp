#include "ui/Canvas/CanvasStyleMap.h"

#include "core/Model/Items/GridGeometry.h"
#include "core/Model/RichText/RichText.h"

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

    CanvasStyleMap map;
    for (const BoardItem& item : items) {
        const GridGeometry* context = nullptr;
        if (item.parent)
            if (const auto table = tables.find(*item.parent); table != tables.end())
                context = &table->second;
        map.styles.insert_or_assign(item.id, ResolvedStyle::resolve(item, context));
        if (std::optional<QString> text = textSource(item)) {
            map.runs.insert_or_assign(item.id, RichText::runs(*text));
            map.sources.insert_or_assign(item.id, std::move(*text));
        }
    }
    return map;
}

} // namespace zuvo
