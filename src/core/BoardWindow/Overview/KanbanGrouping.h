#pragma once
// How the kanban overview forms its columns: one per frame or one per colour.
#include <QString>

#include <array>
#include <optional>

namespace zuvo {

enum class KanbanGrouping { frame, color };

// Every grouping in the picker's order.
const std::array<KanbanGrouping, 2>& allKanbanGroupings();
// "frame", "color".
QString kanbanGroupingRawValue(KanbanGrouping grouping);
std::optional<KanbanGrouping> kanbanGroupingFromRawValue(const QString& raw);
// "Frame", "Color".
QString kanbanGroupingTitle(KanbanGrouping grouping);

} // namespace zuvo
