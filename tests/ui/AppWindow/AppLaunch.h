#pragma once
// Starts the application program on the test's X display with its data and
// settings in a temporary folder, as a user's first start would find them.
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace zuvo::test {

inline std::unique_ptr<QProcess> launchApplication(const TempDir& dir)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_DATA_HOME", dir.file("data"));
    env.insert("XDG_CONFIG_HOME", dir.file("config"));
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process->start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/app/zuvo")), {});
    EXPECT_TRUE(process->waitForStarted(10000));
    return process;
}

} // namespace zuvo::test
