/*
 * Formats a column's card count in the given locale and splits a card's text through
 * AccessibleName, whose name part goes into the label and whose description part is returned
 * separately.
 */
#include "core/BoardWindow/Overview/KanbanTexts.h"

#include "core/Model/RichText/AccessibleName.h"

namespace zuvo {

QString KanbanTexts::cardCount(const KanbanColumn& column, const QLocale& locale)
{
    return locale.toString(qlonglong(column.cards.size()));
}

QString KanbanTexts::cardLabel(const BoardOverviewItem& card, const QString& columnTitle)
{
    return AccessibleName::of(card.text).name + QStringLiteral(", ") + card.colorName + QStringLiteral(", in ")
           + AccessibleName::of(columnTitle).name;
}

QString KanbanTexts::cardDescription(const BoardOverviewItem& card)
{
    return AccessibleName::of(card.text).description;
}

} // namespace zuvo
