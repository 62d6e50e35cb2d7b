/*
 * Ties each grouping to a raw string and a display title; parsing compares against the strings the
 * writer produces, so the two directions agree.
 */
#include "core/BoardWindow/Overview/KanbanGrouping.h"

namespace zuvo {

const std::array<KanbanGrouping, 2>& allKanbanGroupings()
{
    static const std::array<KanbanGrouping, 2> groupings{KanbanGrouping::frame, KanbanGrouping::color};
    return groupings;
}

QString kanbanGroupingRawValue(KanbanGrouping grouping)
{
    return grouping == KanbanGrouping::frame ? QStringLiteral("frame") : QStringLiteral("color");
}

std::optional<KanbanGrouping> kanbanGroupingFromRawValue(const QString& raw)
{
    // The match is exact and case-sensitive: "color" is found, while "Color" gives no grouping.
    for (KanbanGrouping grouping : allKanbanGroupings())
        if (raw == kanbanGroupingRawValue(grouping))
            return grouping;
    return std::nullopt;
}

QString kanbanGroupingTitle(KanbanGrouping grouping)
{
    return grouping == KanbanGrouping::frame ? QStringLiteral("Frame") : QStringLiteral("Color");
}

} // namespace zuvo
