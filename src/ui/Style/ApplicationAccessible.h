#pragma once
// The application's node for assistive technology: its windows, as Qt lists
// them, and also the pop-up menus on show. Qt leaves pop-up windows out of the
// application's children and a widget's children leave out its menus, so a
// reader walking the tree would never meet a menu opened from a button, a row
// or a right click. Menus of the menu bar and submenus are reached through the
// item that opened them, as Qt gives them, and are not listed again.
#include <QAccessibleObject>

namespace zuvo {

class ApplicationAccessible final : public QAccessibleApplication {
public:
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    // Installs the factory; before the first question about the application's
    // node (the accessibility bridge keeps the node it got first).
    static void install();
    static QAccessibleInterface* factory(const QString& className, QObject* object);
};

} // namespace zuvo
