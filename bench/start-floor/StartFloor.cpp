// zuvo-start-floor: the floors of the start-up benchmark, started like the
// application and reporting the same line (ui/App/StartProbe.h):
//
//   zuvo-start-floor bare   a bare QMainWindow, which draws no text
//   zuvo-start-floor text   the same window showing one line in the interface's
//                           body face (Noto Sans, 14 px): what any window with
//                           text pays for the system's fonts
//
// It writes "first_frame_ns N" (CLOCK_MONOTONIC) once the window's first paint
// has ended and quits a second later, as the program does, so that a watcher
// from outside (zuvo-felt) finds its window too. It links Qt Widgets and
// nothing else.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Prints the time once the first paint of a main window has ended (a zero
// timer after its first paint event).
class FirstFrameWatcher final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !armed_) {
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget && qobject_cast<QMainWindow*>(widget->window())) {
                armed_ = true;
                QTimer::singleShot(0, this, [] {
                    timespec now{};
                    clock_gettime(CLOCK_MONOTONIC, &now);
                    std::printf("first_frame_ns %lld\n",
                                static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
                    std::fflush(stdout);
                    QTimer::singleShot(1000, qApp, &QCoreApplication::quit);
                });
            }
        }
        return false;
    }

private:
    bool armed_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    const bool text = argc >= 2 && std::strcmp(argv[1], "text") == 0;
    if (argc < 2 || (!text && std::strcmp(argv[1], "bare") != 0)) {
        std::fprintf(stderr, "usage: zuvo-start-floor bare|text\n");
        return 2;
    }
    QApplication app(argc, argv);
    FirstFrameWatcher watcher;
    app.installEventFilter(&watcher);
    QMainWindow window;
    window.resize(1100, 720);
    if (text) {
        auto* label = new QLabel(QStringLiteral("The quick brown fox jumps over the lazy dog"));
        label->setTextFormat(Qt::PlainText);
        QFont font(QStringLiteral("Noto Sans"));
        font.setPixelSize(14);
        label->setFont(font);
        window.setCentralWidget(label);
    }
    window.show();
    return QApplication::exec();
}
