#pragma once
// The date texts of Miro table exports: the ISO day at the start of a cell,
// shown as "Mar 5, 2024" in US English, whatever the user's locale.
#include <QString>

#include <optional>

namespace zuvo {

// The day of a text starting "yyyy-MM-dd" (anything after it is ignored);
// none when the first ten characters are not such a day.
std::optional<QString> formatMiroDate(const QString& text);

// "start – end"; the one date when both give the same text or only one is a
// date; none when neither is.
std::optional<QString> miroDateRange(const QString& start, const QString& end);

} // namespace zuvo
