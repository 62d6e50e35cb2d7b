/*
 * Lists the visible pop-up menus that no menu or menu bar owns after the children Qt's own
 * application node reports. The count, child and index methods each build the menu list afresh and
 * number it from the base count upwards, so they must agree on its order. Since nothing is cached,
 * an index can go stale once a window or menu opens or closes. The installed factory supplies this
 * node for the application object.
 */
#include "ui/Style/ApplicationAccessible.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace zuvo {

namespace {

// A menu opened from a menu bar or another menu: reached through its item.
bool hangsFromAMenu(const QMenu& menu)
{
    // A button holding the menu's action does not count as an owner here, so its menu stays in the
    // list.
    const QList<QObject*> owners = menu.menuAction()->associatedObjects();
    return std::any_of(owners.begin(), owners.end(), [](const QObject* owner) {
        return qobject_cast<const QMenu*>(owner) || qobject_cast<const QMenuBar*>(owner);
    });
}

// The pop-up menus on show that no other node leads to, in the order they opened.
QList<QMenu*> shownPopupMenus()
{
    QList<QMenu*> menus;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        if (auto* menu = qobject_cast<QMenu*>(window); menu && menu->isVisible() && !hangsFromAMenu(*menu))
            menus.append(menu);
    return menus;
}

} // namespace

int ApplicationAccessible::childCount() const
{
    return QAccessibleApplication::childCount() + int(shownPopupMenus().size());
}

QAccessibleInterface* ApplicationAccessible::child(int index) const
{
    const int windows = QAccessibleApplication::childCount();
    if (index < windows)
        return QAccessibleApplication::child(index);
    const QList<QMenu*> menus = shownPopupMenus();
    // With two base children and one menu, index 2 gives menus[0] and index 3 gives null.
    return index - windows < menus.size() ? QAccessible::queryAccessibleInterface(menus[index - windows]) : nullptr;
}

int ApplicationAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const int found = QAccessibleApplication::indexOfChild(child);
    if (found >= 0 || !child)
        return found;
    // An object that is no menu casts to null, which the list never holds, so the result is -1.
    const int menu = shownPopupMenus().indexOf(qobject_cast<QMenu*>(child->object()));
    return menu < 0 ? -1 : QAccessibleApplication::childCount() + menu;
}

void ApplicationAccessible::install() { QAccessible::installFactory(&ApplicationAccessible::factory); }

QAccessibleInterface* ApplicationAccessible::factory(const QString& className, QObject* object)
{
    if (object && object == qApp && className == QLatin1String("QApplication"))
        return new ApplicationAccessible;
    // Null lets Qt go on to its other factories for this object.
    return nullptr;
}

} // namespace zuvo
