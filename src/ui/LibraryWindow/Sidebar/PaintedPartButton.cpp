/*
 * Gives a button whose picture its parent draws a focus ring, and tells assistive technology its
 * name, value and fold state. The constructor registers an accessibility factory; the interface it
 * makes reads the value and fold state back from the button at every query. The setters store a
 * change before they announce it, so a client that queries in response gets the new state.
 */
#include "ui/LibraryWindow/Sidebar/PaintedPartButton.h"

#include <QAccessible>
#include <QPainter>

namespace zuvo {

namespace {

class PaintedPartButtonAccessible final : public TabFocusButtonAccessible {
public:
    explicit PaintedPartButtonAccessible(PaintedPartButton* button) : TabFocusButtonAccessible(button) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return button()->value();
        if (kind == QAccessible::Name)
            return button()->accessibleName();
        return TabFocusButtonAccessible::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = TabFocusButtonAccessible::state();
        if (const auto expanded = button()->expanded()) {
            // A button without a fold state gets none of these flags, so it is not taken for a
            // collapsed one.
            state.expandable = true;
            state.expanded = *expanded;
            state.collapsed = !*expanded;
        }
        return state;
    }

private:
    PaintedPartButton* button() const { return static_cast<PaintedPartButton*>(widget()); }
};

QAccessibleInterface* paintedPartButtonAccessible(const QString& className, QObject* object)
{
    // The class name test is what makes the cast below valid. Null lets Qt go on to other
    // factories.
    if (object && object->isWidgetType() && className == QLatin1String("zuvo::PaintedPartButton"))
        return new PaintedPartButtonAccessible(static_cast<PaintedPartButton*>(object));
    return nullptr;
}

} // namespace

PaintedPartButton::PaintedPartButton(const QString& name, const QString& toolTip, QWidget* parent)
    : TabFocusButton(parent)
{
    // A function-local static, so the factory is installed with the first button and not again for
    // later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&paintedPartButtonAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setAccessibleName(name);
    setText(name);
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
}

void PaintedPartButton::setValue(const QString& value)
{
    if (value == value_)
        return;
    value_ = value;
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, value_);
        QAccessible::updateAccessibility(&event);
    }
}

void PaintedPartButton::setExpanded(std::optional<bool> expanded)
{
    if (expanded == expanded_)
        return;
    expanded_ = expanded;
    if (QAccessible::isActive()) {
        // The bits set here mark which states changed, not their new values; a client reads those
        // through state().
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void PaintedPartButton::paintEvent(QPaintEvent*)
{
    if (!hasFocus())
        return;
    QPainter painter(this);
    paintFocusRing(painter);
}

} // namespace zuvo
