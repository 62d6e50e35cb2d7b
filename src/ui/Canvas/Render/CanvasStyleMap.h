#pragma once
// The resolved style of every item of a board and the text runs of every item
// with text, computed at once when the canvas loads a document. Table cells are
// resolved with the styling of the table that holds them.
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Model/BoardItem.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "core/Model/RichText/TextRun.h"
#include "ui/Canvas/Text/SharedTextRuns.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zuvo {

// The text an item's runs were read from, and how far: the runs hold the
// whole text, or its first `bound` characters when they continue.
struct ReadText {
    QString source;
    qsizetype bound = std::numeric_limits<qsizetype>::max();

    // Whether the runs read serve for `text` where `needed` characters may be
    // shown. The same shared string is known equal without comparing it, so
    // that a pass over notes of a million letters compares none of them.
    bool serves(const QString& text, qsizetype needed) const
    {
        const bool same = (text.constData() == source.constData() && text.size() == source.size()) || text == source;
        return same && bound >= needed;
    }
};

struct CanvasStyleMap {
    std::unordered_map<std::int64_t, ResolvedStyle> styles; // every item
    std::unordered_map<std::int64_t, SharedTextRuns> runs;  // items with a text source
    std::unordered_map<std::int64_t, ReadText> sources;     // what each entry of `runs` was read from
};

// The item's rich text: its text, else a string "html" member of its source.
std::optional<QString> itemTextSource(const BoardItem& item);

// How much of the item's text is read for its label: what its box can show
// (ShownTextCharacters.h) where `layout` places it, a line's worth when it is
// not placed, the whole text without a layout.
qsizetype readTextCharacters(const BoardItem& item, const ResolvedStyle& style, const CanvasLayout* layout);

// Reads the items twice: once to collect the tables, once to resolve each item.
// A later item with an id already seen replaces the earlier one's entries.
// With a layout, each text is read only as far as its item's box shows it.
CanvasStyleMap itemStyles(const std::vector<BoardItem>& items, const CanvasLayout* layout = nullptr);

} // namespace zuvo
