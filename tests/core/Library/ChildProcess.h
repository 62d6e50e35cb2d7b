#pragma once
// Tests that need more than one process re-run this test program: the child
// runs one test (named by the filter) with its task in ZUVO_TEST_CHILD, and
// that test does nothing when the variable is not set.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

namespace zuvo::test {

inline QString childTask() { return qEnvironmentVariable("ZUVO_TEST_CHILD"); }

inline std::unique_ptr<QProcess> startChild(const QString& testName, const QString& task)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZUVO_TEST_CHILD", task);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + testName, "--gtest_brief=1"});
    return process;
}

} // namespace zuvo::test
