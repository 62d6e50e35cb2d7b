#include "core/BoardWindow/Overview/KanbanTexts.h"

namespace zuvo {

QString KanbanTexts::cardCount(const KanbanColumn& column, const QLocale& locale)
{
    return locale.toString(qlonglong(column.cards.size()));
}

QString KanbanTexts::cardLabel(const BoardOverviewItem& card, const QString& columnTitle)
{
    return card.text + QStringLiteral(", ") + card.colorName + QStringLiteral(", in ") + columnTitle;
}

} // namespace zuvo
