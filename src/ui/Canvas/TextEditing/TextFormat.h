#pragma once
// The four inline formats that in-place text editing applies and the format
// bar shows, in the order of the bar's buttons.
#include <QString>

#include <array>
#include <set>

namespace zuvo {

enum class TextFormat { bold, italic, underline, strike };

inline constexpr std::array<TextFormat, 4> allTextFormats{TextFormat::bold, TextFormat::italic, TextFormat::underline,
                                                          TextFormat::strike};

// The formats in force at a selection or typing position.
using TextFormatSet = std::set<TextFormat>;

// The user-facing name: the bar button's accessible name and tooltip.
QString textFormatLabel(TextFormat format);
// The symbol a bar button shows ("bold", "italic", "underline", "strikethrough").
QString textFormatSymbol(TextFormat format);

} // namespace zuvo
