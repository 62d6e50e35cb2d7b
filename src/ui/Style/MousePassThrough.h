#pragma once
// Mouse input for the parts of a floating widget that show nothing to press:
// the transparent margin a panel keeps for its shadow, the gaps between the
// panels of a group. A press there, the moves and the release that follow,
// hovering and the wheel go to the widget under it, so the canvas behind a
// panel takes every point that the panel does not visibly cover.
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

class QEvent;

namespace zuvo {

class MousePassThrough {
public:
    // Whether a point (in the widget's coordinates) belongs to what it shows.
    using Solid = std::function<bool(QPoint)>;

    // Hands the event on when it is mouse or wheel input outside the solid
    // part (or the rest of a press handed on); true when it did. Called from
    // the widget's event().
    bool handle(QWidget& widget, QEvent* event, const Solid& solid);

private:
    // The widget under `point` (in `widget`'s coordinates) among the ones
    // stacked below it in its parent, else the parent.
    static QWidget* widgetBelow(QWidget& widget, QPoint point);

    QPointer<QWidget> target_; // takes the rest of a press that was handed on
};

} // namespace zuvo
