/*
 * Maps each view mode to its stored name, title and symbol through one static table, and reads a
 * stored name back by comparing it with every mode's entry.
 */
#include "core/BoardWindow/BoardViewMode.h"

namespace zuvo {

namespace {

struct ModeInfo {
    const char* raw;
    const char* title;
    const char* symbol;
};

const ModeInfo& info(BoardViewMode mode)
{
    // Rows are indexed by the enum's numeric value, so they must stay in declaration order: table
    // is 1 and picks the second row. The index is unchecked, so a new mode needs its row here.
    static const std::array<ModeInfo, 3> table{{
        {"canvas", "Canvas", "view-canvas"},
        {"table", "Table", "view-table"},
        {"kanban", "Kanban", "view-kanban"},
    }};
    return table[std::size_t(mode)];
}

} // namespace

const std::array<BoardViewMode, 3>& allBoardViewModes()
{
    static const std::array<BoardViewMode, 3> modes{BoardViewMode::canvas, BoardViewMode::table, BoardViewMode::kanban};
    return modes;
}

QString boardViewModeRawValue(BoardViewMode mode) { return QString::fromLatin1(info(mode).raw); }

std::optional<BoardViewMode> boardViewModeFromRawValue(const QString& raw)
{
    // The comparison is exact and case-sensitive: "table" gives the table mode, while "Table" or
    // an empty string gives nullopt.
    for (BoardViewMode mode : allBoardViewModes())
        if (raw == QLatin1String(info(mode).raw))
            return mode;
    return std::nullopt;
}

QString boardViewModeTitle(BoardViewMode mode) { return QString::fromLatin1(info(mode).title); }

QString boardViewModeSymbol(BoardViewMode mode) { return QString::fromLatin1(info(mode).symbol); }

QString boardViewSwitcherLabel(BoardViewMode mode) { return QStringLiteral("Board view, ") + boardViewModeTitle(mode); }

} // namespace zuvo
