// One running application per data folder.
#include "ui/App/AppInstance.h"

#include "support/EventWait.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <sys/mount.h>

using namespace zuvo;
using namespace zuvo::test;

TEST(AppInstance, ALaterStartHandsOverToTheFirst)
{
    TempDir dir;
    AppInstance first(dir.file("Zuvo"));
    ASSERT_EQ(first.start(), AppInstance::Outcome::first);
    QSignalSpy raised(&first, &AppInstance::raiseRequested);
    AppInstance second(dir.file("Zuvo"));
    EXPECT_EQ(second.start(), AppInstance::Outcome::handedOver);
    EXPECT_TRUE(raised.wait(3000));
    EXPECT_EQ(raised.count(), 1);

    // Another folder is another application.
    AppInstance elsewhere(dir.file("Other"));
    EXPECT_EQ(elsewhere.start(), AppInstance::Outcome::first);
    EXPECT_NE(elsewhere.serverName(), first.serverName());
}

TEST(AppInstance, ALockOfAProcessThatIsGoneIsTakenOver)
{
    TempDir dir;
    const QString lock = dir.write("Zuvo/Zuvo.lock", "999999\nzuvo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    AppInstance instance(dir.file("Zuvo"));
    EXPECT_EQ(instance.start(), AppInstance::Outcome::first);
    EXPECT_EQ(instance.lockPath(), lock);
}

// A folder copied while Zuvo runs carries the lock file, naming a process
// that is alive; the copy is a folder of its own and opens.
TEST(AppInstance, ACopiedFolderWithTheLockFileOpens)
{
    TempDir dir;
    AppInstance running(dir.file("Zuvo"));
    ASSERT_EQ(running.start(), AppInstance::Outcome::first);
    ASSERT_TRUE(QDir().mkpath(dir.file("Copy")));
    ASSERT_TRUE(QFile::copy(running.lockPath(), dir.file("Copy/Zuvo.lock")));
    AppInstance copy(dir.file("Copy"));
    EXPECT_EQ(copy.start(), AppInstance::Outcome::first) << copy.problem().toStdString();
    // The running one still keeps its own folder.
    AppInstance again(dir.file("Zuvo"));
    EXPECT_EQ(again.start(), AppInstance::Outcome::handedOver);
}

TEST(AppInstanceChild, HoldsTheLockUntilKilled)
{
    const QStringList task = qEnvironmentVariable("ZUVO_TEST_CHILD").split('|');
    if (task.value(0) != "hold")
        GTEST_SKIP() << "runs only as a child process";
    AppInstance instance(task[1]);
    std::cout << "outcome " << int(instance.start()) << std::endl;
    std::cin.get(); // until the parent kills this process
}

// Two processes never share a folder; the lock goes with its process.
TEST(AppInstance, AnotherProcessHoldsTheFolderUntilItIsKilled)
{
    TempDir dir;
    QProcess holder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZUVO_TEST_CHILD", "hold|" + dir.file("Zuvo"));
    holder.setProcessEnvironment(environment);
    holder.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=AppInstanceChild.HoldsTheLockUntilKilled", "--gtest_brief=1"});
    ASSERT_TRUE(holder.waitForStarted(10000));
    QByteArray output;
    while (!output.contains("outcome ") && holder.waitForReadyRead(generousTimeoutMs))
        output += holder.readAllStandardOutput();
    ASSERT_TRUE(output.contains(QByteArray("outcome ") + QByteArray::number(int(AppInstance::Outcome::first))))
        << output.toStdString();

    AppInstance second(dir.file("Zuvo"));
    EXPECT_EQ(second.start(), AppInstance::Outcome::handedOver);

    holder.kill(); // SIGKILL: no clean-up of its own
    ASSERT_TRUE(holder.waitForFinished(generousTimeoutMs));
    AppInstance after(dir.file("Zuvo"));
    EXPECT_EQ(after.start(), AppInstance::Outcome::first) << after.problem().toStdString();
}

TEST(AppInstance, OnlyTheRaiseMessageRaises)
{
    TempDir dir;
    AppInstance first(dir.file("Zuvo"));
    ASSERT_EQ(first.start(), AppInstance::Outcome::first);
    QSignalSpy raised(&first, &AppInstance::raiseRequested);
    for (const QByteArray& message : {QByteArray("quit\n"), QByteArray(200, 'x')}) {
        QLocalSocket socket;
        socket.connectToServer(first.serverName());
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(message);
        socket.waitForBytesWritten(1000);
        // Nothing may come of it: a bounded wait in which the instance reads
        // the message and must not raise.
        runEventsFor(100);
        socket.disconnectFromServer();
    }
    runEventsFor(100);
    EXPECT_EQ(raised.count(), 0);
}

namespace {

// Runs in a mount namespace of its own (see below): puts a small file system
// at the folder, full or read-only, and tries to start there.
void startOnABrokenFileSystem(const QString& folder, const QString& kind)
{
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k"), 0) << errno;
    ASSERT_TRUE(QDir().mkpath(folder + "/Zuvo"));
    if (kind == "full") {
        QFile filler(folder + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {}
    } else {
        ASSERT_EQ(::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << errno;
    }
    AppInstance instance(folder + "/Zuvo");
    std::cout << "outcome " << int(instance.start()) << "\n" << instance.problem().toStdString() << std::endl;
}

} // namespace

TEST(AppInstanceChild, StartsOnABrokenFileSystem)
{
    const QStringList task = qEnvironmentVariable("ZUVO_TEST_CHILD").split('|');
    if (task.value(0) != "broken")
        GTEST_SKIP() << "runs only as a child process";
    startOnABrokenFileSystem(task[1], task[2]);
}

// A data folder that cannot hold the lock file: the user is told why, in the
// system's words.
TEST(AppInstance, ADataFolderThatCannotHoldTheLockSaysWhy)
{
    const struct {
        const char* kind;
        const char* reason;
    } cases[] = {{"full", "No space left on device"}, {"read-only", "Read-only file system"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TempDir dir;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZUVO_TEST_CHILD", QString("broken|%1|%2").arg(dir.path(), c.kind));
        environment.insert("LC_ALL", "C");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // A private mount namespace: the small file system is seen by the child alone.
        child.start("unshare", {"--user", "--map-root-user", "--mount", QCoreApplication::applicationFilePath(),
                                "--gtest_filter=AppInstanceChild.StartsOnABrokenFileSystem", "--gtest_brief=1"});
        if (!child.waitForStarted(10000) || !child.waitForFinished(30000))
            GTEST_SKIP() << "no unshare here";
        const QString output = QString::fromLocal8Bit(child.readAll());
        if (!output.contains("outcome "))
            GTEST_SKIP() << "no private mount namespace here: " << output.toStdString();
        EXPECT_TRUE(output.contains(QString("outcome %1").arg(int(AppInstance::Outcome::failed))))
            << output.toStdString();
        EXPECT_TRUE(output.contains("The lock file could not be made: ")) << output.toStdString();
        EXPECT_TRUE(output.contains(c.reason)) << output.toStdString();
    }
}
