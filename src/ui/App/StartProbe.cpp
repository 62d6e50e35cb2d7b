#include "ui/App/StartProbe.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace zuvo {

namespace {

// The whole main window paints in one pass; the zero timer after its first
// paint event runs once that pass has ended.
class FirstFrameWatcher final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || armed_)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !qobject_cast<QMainWindow*>(widget->window()))
            return false;
        armed_ = true;
        QTimer::singleShot(0, this, [this] { report(); });
        return false;
    }

private:
    void report()
    {
        qApp->removeEventFilter(this);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first_frame_ns %lld\n", static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
        std::fflush(stdout);
        QTimer::singleShot(1000, qApp, &QCoreApplication::quit);
    }

    bool armed_ = false;
};

} // namespace

void StartProbe::installIfAsked()
{
    if (qEnvironmentVariable("ZUVO_START_PROBE") != QLatin1String("1"))
        return;
    qApp->installEventFilter(new FirstFrameWatcher(qApp));
}

} // namespace zuvo
