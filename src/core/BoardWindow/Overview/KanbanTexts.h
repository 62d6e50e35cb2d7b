#pragma once
// The texts of the kanban overview: a column's card count with the locale's
// grouping separators, and what a card reads to accessibility.
#include "core/BoardWindow/Overview/BoardOverviewItem.h"
#include "core/BoardWindow/Overview/KanbanColumn.h"

#include <QLocale>
#include <QString>

namespace zuvo {

struct KanbanTexts {
    KanbanTexts() = delete;

    // 1234 -> "1,234" in English.
    static QString cardCount(const KanbanColumn& column, const QLocale& locale = QLocale());
    // "Buy milk, Yellow, in Ideas", of the beginning of a long text or title
    // (AccessibleName).
    static QString cardLabel(const BoardOverviewItem& card, const QString& columnTitle);
    // The rest of a long card text, which the label leaves out; empty for a short one.
    static QString cardDescription(const BoardOverviewItem& card);
    // Whether the column header shows a swatch: colour columns with a colour.
    static bool showsHeaderSwatch(const KanbanColumn& column) { return column.color.has_value(); }
};

} // namespace zuvo
