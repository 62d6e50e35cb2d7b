#pragma once
// One row of a pasted table as a card: its heading, a short body, the status
// column it goes into, and detail lines (assignee, priority, type, dates).
#include "core/Import/Tables/TaskPriority.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zuvo {

struct TableCard {
    QString heading;  // never empty
    QStringList body; // at most 240 characters in all
    QString status;   // "No status" when the row has none
    QStringList details;
    std::optional<TaskPriority> priority;

    bool operator==(const TableCard&) const = default;
};

} // namespace zuvo
