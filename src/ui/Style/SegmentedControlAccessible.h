#pragma once
// Accessibility of the segmented control: a tab list named as the control,
// with one tab per segment, selected while current, chosen by its default
// action, focused while the control has the keyboard and it is current.
#include "ui/Style/PaintedRowAccessible.h"

#include <QAccessibleWidget>

namespace zuvo {

class SegmentedControl;

class SegmentedControlAccessible final : public QAccessibleWidget {
public:
    explicit SegmentedControlAccessible(SegmentedControl* control);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;

    static QAccessibleInterface* factory(const QString& className, QObject* object);

private:
    SegmentedControl* control() const;
    mutable PaintedRowCache segments_;
};

} // namespace zuvo
