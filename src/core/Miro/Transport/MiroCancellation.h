#pragma once
// A cancel request shared by one download run and everything it started:
// requests in flight abort on it and waits end on it. Main thread only.
#include <QObject>

namespace zuvo {

class MiroCancellation : public QObject {
    Q_OBJECT

public:
    bool isCancelled() const { return cancelled_; }
    // Idempotent; signals once.
    void cancel();
    // Throws MiroTransportError::cancelled once cancelled.
    void check() const;

signals:
    void cancelled();

private:
    bool cancelled_ = false;
};

} // namespace zuvo
