#pragma once
// The priority of a card read from a pasted table.
#include <QString>

#include <optional>

namespace zuvo {

enum class TaskPriority { low, medium, high };

QString rawText(TaskPriority priority);
// The priority whose raw text ("low", "medium", "high") equals the text exactly.
std::optional<TaskPriority> taskPriority(const QString& rawText);

} // namespace zuvo
