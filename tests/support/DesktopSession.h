#pragma once
// What window tests need of the X desktop they run on: a window manager
// (openbox) started for the test and stopped after it, and xdotool for real
// pointer input and for finding and moving the windows of another process.
#include "support/EventWait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <ostream>
#include <optional>

namespace zuvo::test {

// Whether a test runs with a window manager, for parameterised window tests.
enum class WindowManager { none, openbox };

inline std::string windowManagerName(WindowManager manager)
{
    return manager == WindowManager::openbox ? "WithOpenbox" : "WithoutWindowManager";
}

inline void PrintTo(WindowManager manager, std::ostream* out) { *out << windowManagerName(manager); }

// openbox on the test's display while the object lives; nothing for `none`.
class WindowManagerSession {
public:
    explicit WindowManagerSession(WindowManager manager)
    {
        if (manager == WindowManager::none)
            return;
        const QString ready = folder_.filePath(QStringLiteral("ready"));
        process_ = std::make_unique<QProcess>();
        process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_->start(QStringLiteral("openbox"),
                        {QStringLiteral("--startup"), QStringLiteral("touch '%1'").arg(ready)});
        // openbox runs its start-up command once it manages the screen.
        waitUntil([&] { return QFileInfo::exists(ready) || process_->state() == QProcess::NotRunning; });
        started_ = QFileInfo::exists(ready);
    }
    ~WindowManagerSession()
    {
        if (!process_)
            return;
        process_->terminate();
        if (!process_->waitForFinished(5000))
            process_->kill();
        process_->waitForFinished(2000);
    }
    WindowManagerSession(const WindowManagerSession&) = delete;
    WindowManagerSession& operator=(const WindowManagerSession&) = delete;

    // False when openbox was asked for and did not come up.
    bool isReady() const { return !process_ || started_; }

private:
    QTemporaryDir folder_;
    std::unique_ptr<QProcess> process_;
    bool started_ = false;
};

// Runs xdotool with the arguments and returns what it printed; none on failure.
inline std::optional<QString> xdotool(const QStringList& arguments, int timeoutMs = 15000)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The first visible window whose name is exactly `title`, waiting for it.
inline std::optional<QString> findWindow(const QString& title, int timeoutMs = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (const auto found = xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"}, 2000);
            found && !found->isEmpty())
            return found->section('\n', 0, 0);
        QTest::qWait(100);
    }
    return std::nullopt;
}

// The window's inside (without the window manager's frame) in screen coordinates.
inline std::optional<QRect> windowGeometry(const QString& window)
{
    const auto shell = xdotool({"getwindowgeometry", "--shell", window});
    if (!shell)
        return std::nullopt;
    int values[4] = {0, 0, 0, 0};
    const char* keys[] = {"X=", "Y=", "WIDTH=", "HEIGHT="};
    for (const QString& line : shell->split('\n'))
        for (int i = 0; i < 4; ++i)
            if (line.startsWith(QLatin1String(keys[i])))
                values[i] = line.mid(int(qstrlen(keys[i]))).toInt();
    return QRect(values[0], values[1], values[2], values[3]);
}

} // namespace zuvo::test
