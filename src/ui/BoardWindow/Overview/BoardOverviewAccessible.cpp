/*
 * Presents the overview to assistive technology as a grouping with at most one child, the page on
 * show. Child count, lookup and index all go through shownPage(), so they agree with each other.
 */
#include "ui/BoardWindow/Overview/BoardOverviewAccessible.h"

#include "ui/BoardWindow/Overview/BoardOverviewView.h"

namespace zuvo {

BoardOverviewAccessible::BoardOverviewAccessible(BoardOverviewView* view)
    : QAccessibleWidget(view, QAccessible::Grouping)
{
}

QWidget* BoardOverviewAccessible::shownPage() const
{
    auto* view = static_cast<BoardOverviewView*>(widget());
    QWidget* page = view->currentPage();
    // A hidden overview reports no child even though its layout still has a current page.
    return page && view->isVisible() ? page : nullptr;
}

int BoardOverviewAccessible::childCount() const { return shownPage() ? 1 : 0; }

QAccessibleInterface* BoardOverviewAccessible::child(int index) const
{
    QWidget* page = shownPage();
    return index == 0 && page ? QAccessible::queryAccessibleInterface(page) : nullptr;
}

int BoardOverviewAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    QWidget* page = shownPage();
    return page && child && child->object() == page ? 0 : -1;
}

QAccessibleInterface* BoardOverviewAccessible::factory(const QString& className, QObject* object)
{
    // The class name is compared before the cast. Null for other objects lets Qt go on to its
    // other factories.
    if (object && object->isWidgetType() && className == QLatin1String("zuvo::BoardOverviewView"))
        return new BoardOverviewAccessible(static_cast<BoardOverviewView*>(object));
    return nullptr;
}

} // namespace zuvo
