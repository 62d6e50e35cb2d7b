/*
 * Keeps one ring widget around the control that took the focus from the keyboard. An event filter
 * on the whole application sees focus changes; follow() decides whether the focused widget becomes
 * the target, and place() shows, moves or hides the ring to match. Both widgets are held by
 * QPointer, so either may be destroyed elsewhere.
 */
#include "ui/Style/FocusRingOverlay.h"

#include "ui/Style/KeyboardFocus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>

#include <algorithm>

namespace zuvo {

namespace {

class Ring final : public QWidget {
public:
    explicit Ring(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("focusRing"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The radius is at most half the shorter side: a control 12 pixels high gets 6 instead of
        // 8.
        paintFocusRing(painter, QRectF(rect()), std::min(8.0, std::min(width(), height()) / 2.0));
    }
};

bool isKeyboardReason(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

} // namespace

FocusRingOverlay::FocusRingOverlay(Covers covers, QObject* parent) : QObject(parent), covers_(std::move(covers))
{
    qApp->installEventFilter(this);
}

bool FocusRingOverlay::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Losing the focus to a popup or to another window leaves the target as it is; other losses
    // clear it. When the target moves, resizes or hides, the ring is placed again.
    if (type == QEvent::FocusIn && watched->isWidgetType())
        follow(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
    else if (type == QEvent::FocusOut && watched == target_.data()
             && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason
             && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
        follow(nullptr, Qt::OtherFocusReason);
    else if (watched == target_.data() && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Hide))
        place();
    return false;
}

void FocusRingOverlay::follow(QWidget* focused, Qt::FocusReason reason)
{
    // `covers_` is asked only about widgets focused from the keyboard, and never about null.
    if (focused && (!isKeyboardReason(reason) || !covers_(focused)))
        focused = nullptr;
    target_ = focused;
    place();
}

void FocusRingOverlay::place()
{
    QWidget* target = target_.data();
    if (!target || !target->isVisible() || !target->parentWidget()) {
        if (ring_)
            ring_->hide();
        return;
    }
    // The ring must be the target's sibling, since it takes over the target's geometry, which is
    // in the parent's coordinates. A target under another parent therefore gets a new ring.
    if (!ring_ || ring_->parentWidget() != target->parentWidget()) {
        delete ring_.data();
        ring_ = new Ring(target->parentWidget());
    }
    ring_->setGeometry(target->geometry());
    ring_->raise();
    ring_->show();
    ring_->update();
}

} // namespace zuvo
