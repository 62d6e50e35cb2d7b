/*
 * Presents a SegmentedControl to screen readers as a tab list with one tab per segment. Qt calls
 * factory() to get the list's interface, and child() makes the tabs on demand and keeps them in
 * segments_. The tabs hold no state of their own: they read titles, geometry and selection from
 * the control at each call, and a press goes back to its choose().
 */
#include "ui/Style/SegmentedControlAccessible.h"

#include "ui/Style/SegmentedControl.h"

#include <QPointer>

namespace zuvo {

namespace {

class SegmentAccessible final : public PaintedRowAccessible {
public:
    SegmentAccessible(SegmentedControl* control, int index) : control_(control), index_(index) {}

    // The pointer turns null when the control is destroyed, while a reader may still hold this
    // interface; the other methods check here before they use the control.
    bool isValid() const override { return control_ && index_ < control_->titles().size(); }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QString text(QAccessible::Text kind) const override
    {
        return isValid() && kind == QAccessible::Name ? control_->titles()[index_] : QString();
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = control_->segmentRect(index_);
        return QRect(control_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        if (!isValid())
            return state;
        state.invisible = !control_->isVisible();
        state.disabled = !control_->isEnabled();
        state.selected = control_->currentIndex() == index_;
        // The keyboard focus belongs to the whole control, so the current segment reports it on
        // the control's behalf.
        state.focused = state.selected && control_->hasFocus();
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // choose() emits segmentChosen() as a click does; setCurrentIndex() would change the
        // display without telling the application.
        if (isValid() && name == pressAction() && control_->isEnabled())
            control_->choose(index_);
    }

protected:
    QWidget* owner() const override { return control_; }

private:
    QPointer<SegmentedControl> control_;
    int index_;
};

} // namespace

SegmentedControlAccessible::SegmentedControlAccessible(SegmentedControl* control)
    : QAccessibleWidget(control, QAccessible::PageTabList)
{
}

SegmentedControl* SegmentedControlAccessible::control() const { return static_cast<SegmentedControl*>(widget()); }

int SegmentedControlAccessible::childCount() const { return int(control()->titles().size()); }

QAccessibleInterface* SegmentedControlAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // The same index must give the same interface each time, since indexOfChild() finds a child by
    // comparing pointers.
    return segments_.row(index, [&] { return new SegmentAccessible(control(), index); });
}

int SegmentedControlAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return segments_.indexOf(child);
}

QAccessibleInterface* SegmentedControlAccessible::focusChild() const
{
    // With no titles the index is 0 and child() returns null, as it is out of range.
    return control()->hasFocus() ? child(control()->currentIndex()) : nullptr;
}

QAccessibleInterface* SegmentedControlAccessible::factory(const QString& className, QObject* object)
{
    // The name must match the class's full name with its namespace, and it is what makes the cast
    // below valid. Null lets Qt go on to other factories.
    if (object && object->isWidgetType() && className == QLatin1String("zuvo::SegmentedControl"))
        return new SegmentedControlAccessible(static_cast<SegmentedControl*>(object));
    return nullptr;
}

} // namespace zuvo
