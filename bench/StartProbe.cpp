#include "StartProbe.h"

#include "ui/App/ZuvoApp.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

#include <unistd.h> // getpid

namespace {

using Clock = std::chrono::steady_clock;

// Notes the moment the first paint of a shown main window has ended: the
// whole window paints in one pass, after which a zero timer runs.
class FirstPaint final : public QObject {
public:
    std::optional<Clock::time_point> painted;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !armed_) {
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget && qobject_cast<QMainWindow*>(widget->window())) {
                armed_ = true;
                QTimer::singleShot(0, this, [this] { painted = Clock::now(); });
            }
        }
        return false;
    }

private:
    bool armed_ = false;
};

// The web engine's helper processes among this process's descendants.
int webEngineProcesses()
{
    std::set<long> family{long(getpid())};
    int count = 0;
    // Children are listed after their parents often but not always: repeat
    // until no new descendant turns up.
    for (bool grew = true; grew;) {
        grew = false;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool numeric = false;
            const long pid = entry.toLong(&numeric);
            if (!numeric || family.count(pid))
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const qsizetype close = line.lastIndexOf(')');
            const QList<QByteArray> rest = line.mid(close + 2).split(' ');
            if (rest.size() < 2 || !family.count(rest[1].toLong()))
                continue;
            family.insert(pid);
            grew = true;
            if (line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1).startsWith("QtWebEngine"))
                ++count;
        }
    }
    return count;
}

// One line of text in the interface's body face, as the system's fonts have
// it: what any window that shows text pays for its fonts on a first paint.
QLabel* makeTextLine()
{
    auto* label = new QLabel(QStringLiteral("The quick brown fox jumps over the lazy dog"));
    label->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(14);
    label->setFont(font);
    return label;
}

} // namespace

bool isStartProbe(int argc, char** argv) { return argc >= 3 && std::strcmp(argv[1], "--start-probe") == 0; }

int runStartProbe(int argc, char** argv)
{
    const Clock::time_point begun = Clock::now();
    const bool bare = std::strcmp(argv[2], "bare") == 0;
    const bool text = std::strcmp(argv[2], "text") == 0;
    if (!bare && !text)
        zuvo::ZuvoApp::prepareProcess(); // as the program's main() does
    QApplication app(argc, argv);
    FirstPaint watcher;
    app.installEventFilter(&watcher);

    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<zuvo::ZuvoApp> zuvo;
    if (bare || text) {
        window = std::make_unique<QMainWindow>();
        window->resize(1100, 720);
        if (text)
            window->setCentralWidget(makeTextLine());
        window->show();
    } else {
        zuvo = std::make_unique<zuvo::ZuvoApp>();
        if (const std::optional<int> status = zuvo->start()) {
            std::fprintf(stderr, "the application did not start (%d)\n", *status);
            return 2;
        }
    }
    const QDeadlineTimer deadline(60'000);
    while (!watcher.painted && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    if (!watcher.painted) {
        std::fprintf(stderr, "no window was painted\n");
        return 3;
    }
    const double ms = std::chrono::duration<double, std::milli>(*watcher.painted - begun).count();
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
    std::printf("start_ms %.3f\nwebengine %d\n", ms, webEngineProcesses());
    std::fflush(stdout);
    return 0;
}
