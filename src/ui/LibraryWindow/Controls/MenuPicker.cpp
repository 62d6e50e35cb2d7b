/*
 * Implements a hand-painted choice field. A click opens a newly built menu, and choosing an entry
 * first moves the current index and then emits activated, so receivers already see the new choice.
 * Setting the index from code takes the same path without that signal. An effective change
 * repaints the field and reports the new value to assistive technology, which reads it through the
 * accessible class defined here.
 */
#include "ui/LibraryWindow/Controls/MenuPicker.h"

#include "ui/Style/AppIcon.h"
#include "ui/Style/Typography.h"
#include "ui/LibraryWindow/Painting/LibraryItemPainting.h"
#include "ui/LibraryWindow/Painting/LibraryWindowPalette.h"

#include <QAccessibleWidget>
#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QPainter>

namespace zuvo {

namespace {

// Reads as the menu's title with the current choice as its value.
class MenuPickerAccessible : public QAccessibleWidget {
public:
    explicit MenuPickerAccessible(MenuPicker* picker) : QAccessibleWidget(picker, QAccessible::ButtonMenu) {}
    QString text(QAccessible::Text kind) const override
    {
        const auto* picker = static_cast<const MenuPicker*>(widget());
        if (kind == QAccessible::Name)
            return picker->title();
        if (kind == QAccessible::Value)
            return picker->currentName();
        return QAccessibleWidget::text(kind);
    }
};

// Qt asks installed factories by class name, which includes the namespace, so the string must
// follow any renaming of the class. Null leaves other objects to Qt's other factories.
QAccessibleInterface* menuPickerAccessible(const QString& className, QObject* object)
{
    if (object && object->isWidgetType() && className == QLatin1String("zuvo::MenuPicker"))
        return new MenuPickerAccessible(static_cast<MenuPicker*>(object));
    return nullptr;
}

} // namespace

MenuPicker::MenuPicker(const QString& title, const QStringList& names, QWidget* parent)
    : TabFocusButton(parent), title_(title), names_(names)
{
    // The static initialiser runs with the first picker constructed, so the factory is installed
    // once however many pickers follow.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&menuPickerAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFixedSize(144, 34);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &MenuPicker::showMenu);
    updateAccessibility();
}

void MenuPicker::setCurrentIndex(int index)
{
    // With three names, 0 to 2 are accepted; -1 and 3 are ignored, as is the index already
    // current, which avoids needless repaints and announcements.
    if (index == current_ || index < 0 || index >= names_.size())
        return;
    current_ = index;
    updateAccessibility();
    update();
}

void MenuPicker::updateAccessibility()
{
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, currentName());
        QAccessible::updateAccessibility(&event);
    }
}

void MenuPicker::showMenu()
{
    if (!isEnabled())
        return;
    auto* menu = new QMenu(this);
    // The menu deletes itself when closed, taking its actions and their group along; the guarded
    // menu_ then turns null by itself.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* group = new QActionGroup(menu);
    for (int i = 0; i < names_.size(); ++i) {
        // A copy, because replace works in place. A single ampersand would mark a mnemonic, so
        // "R&D" is passed as "R&&D" and shows as "R&D".
        QString text = names_[i];
        QAction* action = menu->addAction(text.replace(u'&', QStringLiteral("&&")));
        action->setCheckable(true);
        action->setChecked(i == current_);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, i] {
            setCurrentIndex(i);
            emit activated(i);
        });
    }
    menu_ = menu;
    // Opens at the field's lower left corner and returns at once; the choice arrives later through
    // triggered.
    menu->popup(mapToGlobal(QPoint(0, height())));
}

void MenuPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.4);
    const QRect frame = rect();
    fillRoundedRect(painter, frame, 8, libraryColor(PaletteColor::surface));
    if (hasFocus())
        strokeRoundedRectInside(painter, frame, 8, libraryAccentColor(), 2);
    else
        strokeRoundedRectInside(painter, frame, 8, libraryColor(PaletteColor::border), 1);
    const QColor ink = libraryColor(PaletteColor::ink);
    const QRect content = frame.adjusted(12, 0, -12, 0);
    // In the 144-pixel field the content spans x 12 to 131 and the chevron 120 to 131. The text
    // ends at 113, which leaves a gap of 6 pixels.
    const QRect chevron(content.right() - 11, content.top(), 12, content.height());
    AppIcon::paint(painter, chevron, QStringLiteral("go-down"), ink, 14);
    paintElidedText(painter, content.adjusted(0, 0, -18, 0), currentName(), Typography::body().font, ink);
}

void MenuPicker::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

} // namespace zuvo
