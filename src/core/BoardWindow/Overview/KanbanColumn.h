#pragma once
// One column of the kanban overview: a frame's or a colour's sticky notes.
#include "core/BoardWindow/Overview/BoardOverviewItem.h"

#include <QString>

#include <optional>
#include <vector>

namespace zuvo {

struct KanbanColumn {
    QString id; // "frame-<id>", "frame-none" or "color-<name>"
    QString title;
    std::optional<RGBA> color;            // the header's swatch; colour columns only
    std::vector<BoardOverviewItem> cards; // reading order

    bool operator==(const KanbanColumn&) const = default;
};

} // namespace zuvo
