#pragma once
// Starts the application program on the test's X display with its data and
// settings in a temporary folder, as a user's first start would find them.
// ZUVO_APP_WRAPPER names a command to run the program under (a memory checker
// for one, tests/support/memcheck); the program's path is its last argument.
#include "support/EventWait.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace zuvo::test {

// `extra` adds to (or replaces in) the environment: QT_SCALE_FACTOR, LANG, a theme.
inline std::unique_ptr<QProcess> launchApplication(const TempDir& dir, const QProcessEnvironment& extra = {})
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert(extra);
    // Under the sanitizers, the program's own options (tests/CMakeLists.txt says why).
    if (qEnvironmentVariableIsSet("ZUVO_APP_ASAN_OPTIONS"))
        env.insert("ASAN_OPTIONS", qEnvironmentVariable("ZUVO_APP_ASAN_OPTIONS"));
    env.insert("XDG_DATA_HOME", dir.file("data"));
    env.insert("XDG_CONFIG_HOME", dir.file("config"));
    process->setProcessEnvironment(env);
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/app/zuvo"));
    QStringList command = QProcess::splitCommand(qEnvironmentVariable("ZUVO_APP_WRAPPER"));
    // The wrapper's report (on the error output) shows in the test's log.
    process->setProcessChannelMode(command.isEmpty() ? QProcess::ForwardedOutputChannel : QProcess::ForwardedChannels);
    command << program;
    process->start(command.takeFirst(), command);
    EXPECT_TRUE(process->waitForStarted(10000)) << command.join(' ').toStdString();
    return process;
}

} // namespace zuvo::test
