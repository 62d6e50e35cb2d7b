// The name table: each icon name of the windows and the Material Icons glyph
// that stands for it. A name is a freedesktop icon-naming name where one fits,
// else one of our own in the same kebab-case. Names live only in the code (a
// board's emblem follows from its id, nothing stores a name), so one may be
// renamed with all its uses.
#include "ui/Style/AppIcon.h"

#include <QHash>

namespace zuvo {

namespace {

struct Entry {
    const char* symbol;
    const char* ligature;
    char32_t codepoint;
};

constexpr Entry table[] = {
    // Actions.
    {"edit-undo", "undo", 0xe166},
    {"edit-redo", "redo", 0xe15a},
    {"edit-find", "search", 0xe8b6},
    {"edit-clear", "cancel", 0xe5c9},
    {"edit-rename", "edit", 0xe3c9},
    {"edit-duplicate", "library_add", 0xe02e},
    {"edit-delete", "delete", 0xe872},
    {"list-add", "add", 0xe145},
    {"list-remove", "highlight_off", 0xe888},
    {"document-open", "open_in_new", 0xe89e},
    {"document-open-recent", "schedule", 0xe8b5},
    {"document-import", "file_download", 0xe2c4},
    {"document-send", "ios_share", 0xe6b8},
    {"miro-backup", "arrow_circle_down", 0xf181},
    {"go-up", "expand_less", 0xe5ce},
    {"go-down", "expand_more", 0xe5cf},
    {"go-next", "chevron_right", 0xe5cc},
    {"go-home", "home", 0xe88a},
    {"window-close", "close", 0xe5cd},
    {"zoom-in", "add", 0xe145},
    {"zoom-out", "remove", 0xe15b},
    {"zoom-fit-best", "fit_screen", 0xea10},
    // Views and places.
    {"view-canvas", "dashboard", 0xe871},
    {"view-table", "table_chart", 0xe265},
    {"view-kanban", "view_week", 0xe8f3},
    {"view-grid", "grid_view", 0xe9b0},
    {"view-list", "format_list_bulleted", 0xe241},
    {"view-more", "more_horiz", 0xe5d3},
    {"sidebar", "view_sidebar", 0xf114},
    {"board-overview", "auto_awesome_mosaic", 0xe660},
    {"folder", "folder", 0xe2c7},
    {"user-trash", "delete", 0xe872},
    {"star", "star_border", 0xe83a},
    {"starred", "star", 0xe838},
    // The canvas tools and the shapes they create.
    {"pointer", "near_me", 0xe569},
    {"frame", "highlight_alt", 0xef52},
    {"sticky-note", "sticky_note_2", 0xf1fc},
    {"insert-text", "text_fields", 0xe262},
    {"shapes", "category", 0xe574},
    {"connector", "north_east", 0xf1e1},
    {"shape-rectangle", "crop_landscape", 0xe3c3},
    {"shape-rounded-rectangle", "check_box_outline_blank", 0xe835},
    {"shape-oval", "radio_button_unchecked", 0xe836},
    {"shape-arrow", "forward", 0xe154},
    {"shape-cloud", "cloud_queue", 0xe2c2},
    // States and messages.
    {"dialog-information", "info_outline", 0xe88f},
    {"dialog-warning", "report_problem", 0xe8b2},
    {"dialog-warning-filled", "warning", 0xe002},
    {"dialog-error", "dangerous", 0xe99a},
    {"check-circle", "check_circle_outline", 0xe92d},
    {"check-circle-filled", "check_circle", 0xe86c},
    {"checkbox", "check_box_outline_blank", 0xe835},
    {"checkbox-mixed", "indeterminate_check_box", 0xe909},
    {"checkbox-checked", "check_box", 0xe834},
    {"no-boards", "crop_free", 0xe3c2},
    {"folder-no-board", "folder_off", 0xeb83},
    {"dot", "circle", 0xef4a},
    // The emblems a board is drawn with, chosen from its id.
    {"lightbulb", "lightbulb", 0xe0f0},
    {"cloud", "cloud", 0xe2bd},
    {"flag", "flag", 0xe153},
    {"leaf", "eco", 0xea35},
    {"paper-plane", "send", 0xe163},
    {"bolt", "bolt", 0xea0b},
    {"puzzle-piece", "extension", 0xe87b},
    {"map", "map", 0xe55b},
    {"target", "track_changes", 0xe8e1},
    {"stacked-squares", "filter_none", 0xe3e0},
    {"sparkles", "auto_awesome", 0xe65f},
};

const QHash<QString, AppIcon::Glyph>& glyphsByName()
{
    static const QHash<QString, AppIcon::Glyph> glyphs = [] {
        QHash<QString, AppIcon::Glyph> map;
        for (const Entry& entry : table)
            map.insert(QString::fromLatin1(entry.symbol), {QString::fromLatin1(entry.ligature), entry.codepoint});
        return map;
    }();
    return glyphs;
}

} // namespace

std::optional<AppIcon::Glyph> AppIcon::glyph(const QString& symbolName)
{
    const auto& glyphs = glyphsByName();
    const auto found = glyphs.constFind(symbolName);
    if (found == glyphs.constEnd())
        return std::nullopt;
    return *found;
}

QStringList AppIcon::symbolNames()
{
    QStringList names;
    for (const Entry& entry : table)
        names << QString::fromLatin1(entry.symbol);
    return names;
}

} // namespace zuvo
