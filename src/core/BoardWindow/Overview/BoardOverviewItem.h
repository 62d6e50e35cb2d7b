#pragma once
// One board item as the overviews list it: its plain text, type, enclosing
// frame and fill colour.
#include "core/BoardWindow/Overview/BoardItemType.h"
#include "core/Model/Style/RGBA.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace zuvo {

struct BoardOverviewItem {
    std::int64_t id = 0;
    QString text; // plain, trimmed, never empty
    BoardItemType type = BoardItemType::sticker;
    std::optional<std::int64_t> frameID; // the nearest enclosing frame
    QString frame;                       // its title, or "No frame"
    std::optional<RGBA> color;           // a fill with alpha above 0
    QString colorName;                   // "No color" without a colour

    QString typeLabel() const { return boardItemTypeLabel(type); }

    bool operator==(const BoardOverviewItem&) const = default;
};

} // namespace zuvo
