#pragma once
// A stretch of item text with one formatting: the unit that drawing, measuring,
// searching and editing work on instead of the stored HTML.
#include "core/Model/Style/RGBA.h"

#include <QString>

#include <optional>

namespace zuvo {

struct TextRun {
    QString text = {}; // may hold line feeds
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    std::optional<RGBA> color = std::nullopt;      // none = the item's text colour
    std::optional<RGBA> background = std::nullopt; // none = no highlight
    std::optional<QString> link = std::nullopt;

    bool operator==(const TextRun&) const = default;

    // Equal in everything but the text.
    bool hasSameStyle(const TextRun& other) const
    {
        return bold == other.bold && italic == other.italic && underline == other.underline
               && strikethrough == other.strikethrough && color == other.color && background == other.background
               && link == other.link;
    }
};

} // namespace zuvo
