// One running application per data folder.
#include "ui/App/AppInstance.h"

#include "support/TempDir.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>

#include <gtest/gtest.h>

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
        QTest::qWait(100);
        socket.disconnectFromServer();
    }
    QTest::qWait(100);
    EXPECT_EQ(raised.count(), 0);
}
