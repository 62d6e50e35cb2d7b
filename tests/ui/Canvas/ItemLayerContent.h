#pragma once
// The content the render pass hands an item layer, for an item of a kind
// and size with a text (none when `html` is empty), styled as on a board.
#include "core/Model/RichText/RichText.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "ui/Canvas/Layers/ItemLayer.h"

namespace zuvo::test {

inline ItemLayer::Content contentOf(const QString& kind, double width, double height, const QString& html = {})
{
    ItemLayer::Content content;
    content.item.id = 1;
    content.item.setKindName(kind);
    content.item.size = ItemSize{width, height};
    if (!html.isEmpty()) {
        content.item.text = html;
        content.runs = RichText::runs(html);
        for (const TextRun& run : content.runs)
            content.text += run.text;
    }
    content.layout.size = Size{width, height};
    content.style = ResolvedStyle::resolve(content.item, nullptr);
    return content;
}

} // namespace zuvo::test
