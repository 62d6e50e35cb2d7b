// The name table: each symbol name of the windows and the Material Icons glyph
// that stands for it. Add lines here for new names; keep existing lines.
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
    {"cursorarrow", "near_me", 0xe569},
    {"rectangle.dashed", "highlight_alt", 0xef52},
    {"note", "sticky_note_2", 0xf1fc},
    {"textformat", "text_fields", 0xe262},
    {"square.on.circle", "category", 0xe574},
    {"arrow.up.right", "north_east", 0xf1e1},
    {"rectangle", "crop_landscape", 0xe3c3},
    {"rectangle.roundedtop", "check_box_outline_blank", 0xe835},
    {"circle", "radio_button_unchecked", 0xe836},
    {"arrowshape.right", "forward", 0xe154},
    {"cloud", "cloud_queue", 0xe2c2},
    {"arrow.uturn.backward", "undo", 0xe166},
    {"arrow.uturn.forward", "redo", 0xe15a},
    {"arrow.down.left.and.arrow.up.right.rectangle", "fit_screen", 0xea10},
    {"minus", "remove", 0xe15b},
    {"plus", "add", 0xe145},
    {"magnifyingglass", "search", 0xe8b6},
    {"chevron.up", "expand_less", 0xe5ce},
    {"chevron.down", "expand_more", 0xe5cf},
    {"chevron.right", "chevron_right", 0xe5cc},
    {"xmark", "close", 0xe5cd},
    {"xmark.circle", "highlight_off", 0xe888},
    {"xmark.circle.fill", "cancel", 0xe5c9},
    {"rectangle.on.rectangle.angled", "dashboard", 0xe871},
    {"tablecells", "table_chart", 0xe265},
    {"rectangle.split.3x1", "view_week", 0xe8f3},
    {"sidebar.left", "view_sidebar", 0xf114},
    {"ellipsis", "more_horiz", 0xe5d3},
    {"pencil", "edit", 0xe3c9},
    {"plus.square.on.square", "library_add", 0xe02e},
    {"star", "star_border", 0xe83a},
    {"star.fill", "star", 0xe838},
    {"house", "home", 0xe88a},
    {"folder", "folder", 0xe2c7},
    {"trash", "delete", 0xe872},
    {"arrow.up.forward.app", "open_in_new", 0xe89e},
    {"square.and.arrow.up", "ios_share", 0xe6b8},
    {"square.and.arrow.down", "file_download", 0xe2c4},
    {"arrow.down.circle", "arrow_circle_down", 0xf181},
    {"circle.fill", "circle", 0xef4a},
    {"exclamationmark.triangle", "report_problem", 0xe8b2},
    {"exclamationmark.triangle.fill", "warning", 0xe002},
    {"rectangle.3.group", "auto_awesome_mosaic", 0xe660},
    {"clock", "schedule", 0xe8b5},
    {"square.grid.2x2", "grid_view", 0xe9b0},
    {"list.bullet", "format_list_bulleted", 0xe241},
    {"square.dashed", "crop_free", 0xe3c2},
    {"lightbulb.fill", "lightbulb", 0xe0f0},
    {"cloud.fill", "cloud", 0xe2bd},
    {"flag.fill", "flag", 0xe153},
    {"leaf.fill", "eco", 0xea35},
    {"paperplane.fill", "send", 0xe163},
    {"bolt.fill", "bolt", 0xea0b},
    {"puzzlepiece.fill", "extension", 0xe87b},
    {"map.fill", "map", 0xe55b},
    {"target", "track_changes", 0xe8e1},
    {"square.on.square.fill", "filter_none", 0xe3e0},
    {"sparkles", "auto_awesome", 0xe65f},
    {"checkmark.circle.fill", "check_circle", 0xe86c},
    {"xmark.octagon.fill", "dangerous", 0xe99a},
    {"questionmark.folder", "folder_off", 0xeb83},
    {"checkmark.circle", "check_circle_outline", 0xe92d},
    {"info.circle", "info_outline", 0xe88f},
    {"square", "check_box_outline_blank", 0xe835},
    {"minus.square.fill", "indeterminate_check_box", 0xe909},
    {"checkmark.square.fill", "check_box", 0xe834},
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
