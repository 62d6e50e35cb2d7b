#pragma once
// The resolved style of every item of a board and the text runs of every item
// with text, computed at once when the canvas loads a document. Table cells are
// resolved with the styling of the table that holds them.
#include "core/Model/BoardItem.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "core/Model/RichText/TextRun.h"
#include "ui/Canvas/Text/SharedTextRuns.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zuvo {

struct CanvasStyleMap {
    std::unordered_map<std::int64_t, ResolvedStyle> styles; // every item
    std::unordered_map<std::int64_t, SharedTextRuns> runs;  // items with a text source
    std::unordered_map<std::int64_t, QString> sources;      // the text each entry of `runs` was read from
};

// Reads the items twice: once to collect the tables, once to resolve each item.
// A later item with an id already seen replaces the earlier one's entries.
CanvasStyleMap itemStyles(const std::vector<BoardItem>& items);

} // namespace zuvo
