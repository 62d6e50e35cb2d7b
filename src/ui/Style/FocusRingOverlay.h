#pragma once
// The accent focus ring drawn over whichever control has the keyboard focus
// among those it is asked to cover, for controls that paint no ring of their
// own (the floating panels' buttons, the wordmark, the menu buttons). It
// follows the focus, takes no input and shows only for focus that came from
// the keyboard.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace zuvo {

class FocusRingOverlay final : public QObject {
public:
    // Whether the ring is for this widget.
    using Covers = std::function<bool(QWidget* focused)>;
    FocusRingOverlay(Covers covers, QObject* parent);

    // The control the ring shows around now, or null; and the ring itself.
    QWidget* target() const { return target_.data(); }
    QWidget* ring() const { return ring_.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* focused, Qt::FocusReason reason);
    void place();

    Covers covers_;
    QPointer<QWidget> target_;
    QPointer<QWidget> ring_; // a child of the target's parent, made on demand
};

} // namespace zuvo
