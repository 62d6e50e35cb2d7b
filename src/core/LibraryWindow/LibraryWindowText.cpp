/*
 * Maps counts, flags and enum values to fixed English texts. The functions share no state and
 * depend on their arguments alone. Board titles are joined by concatenation rather than through
 * arg(), so a title containing "%1" stays as typed.
 */
#include "core/LibraryWindow/LibraryWindowText.h"

namespace zuvo {

QString permanentDeleteTitle(qsizetype count)
{
    if (count == 1)
        return QStringLiteral("Delete this board permanently?");
    // Zero takes the plural too, and the number has no grouping: 1200 reads "1200 boards".
    return QStringLiteral("Delete ") + QString::number(count) + QStringLiteral(" boards permanently?");
}

QString starButtonToolTip(bool isStarred)
{
    return isStarred ? QStringLiteral("Remove Star") : QStringLiteral("Add Star");
}

QString starButtonAccessibleName(bool isStarred, const QString& title)
{
    return (isStarred ? QStringLiteral("Remove star from ") : QStringLiteral("Star ")) + title;
}

QString moreActionsToolTip() { return QStringLiteral("More actions"); }

QString moreActionsAccessibleName(const QString& title) { return QStringLiteral("More actions for ") + title; }

QString spacesDisclosureValue(bool expanded)
{
    return expanded ? QStringLiteral("Expanded") : QStringLiteral("Collapsed");
}

QString libraryFilterName(LibraryFilter filter)
{
    switch (filter) {
    case LibraryFilter::all:
        return QStringLiteral("All boards");
    case LibraryFilter::starred:
        return QStringLiteral("Starred");
    }
    // Reached just for a value outside the enumerators, such as a cast integer; the result is then
    // a null QString.
    return {};
}

QString librarySortName(LibrarySort sort)
{
    switch (sort) {
    case LibrarySort::lastOpened:
        return QStringLiteral("Last opened");
    case LibrarySort::name:
        return QStringLiteral("Name");
    case LibrarySort::created:
        return QStringLiteral("Created");
    case LibrarySort::modified:
        return QStringLiteral("Last modified");
    }
    return {};
}

} // namespace zuvo
