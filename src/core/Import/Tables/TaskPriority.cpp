/*
 * Converts a priority to its text and back; reading compares against the text that writing
 * produces, so the two directions agree and case or surrounding spaces prevent a match.
 */
#include "core/Import/Tables/TaskPriority.h"

namespace zuvo {

QString rawText(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::low:
        return QStringLiteral("low");
    case TaskPriority::medium:
        return QStringLiteral("medium");
    case TaskPriority::high:
        return QStringLiteral("high");
    }
    return {};
}

std::optional<TaskPriority> taskPriority(const QString& text)
{
    for (TaskPriority p : {TaskPriority::low, TaskPriority::medium, TaskPriority::high})
        if (text == rawText(p))
            return p;
    return std::nullopt;
}

} // namespace zuvo
