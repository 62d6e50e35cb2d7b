#pragma once
// Hands a widget's events that have no handler of their own in QWidget (native
// gestures, shortcut overrides) or that QWidget consumes before its key handler
// (Tab and Shift-Tab move the focus) to a function of the widget, before the
// widget's own event dispatch. Made as a member of the widget it serves.
#include <QObject>

#include <functional>

class QEvent;

namespace zuvo {

class CanvasEventRouter final : public QObject {
public:
    // `route` answers whether it took the event; installed on `target` at once.
    CanvasEventRouter(QObject* target, std::function<bool(QEvent*)> route);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject* target_;
    std::function<bool(QEvent*)> route_;
};

} // namespace zuvo
