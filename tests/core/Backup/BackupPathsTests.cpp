#include "core/Backup/Folders/BackupPaths.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace zuvo;

TEST(BackupPaths, ComponentsReplaceSeparatorsCutAndTrim)
{
    struct Case {
        QString name;
        QString component;
    };
    const QString sixtyFive = QString(58, QLatin1Char('x')) + QStringLiteral("  . abc");
    const Case cases[] = {
        {"Acme", "Acme"},
        {"a/b:c\\d", "a-b-c-d"},
        {"line\nfeed\x01", "line-feed-"},
        {"...", "Untitled"},
        {" \u00a0\u2003 ", "Untitled"},
        {" \t ", "-"}, // a tab is a control character: it splits before trimming
        {"", "Untitled"},
        {"  .Team.  ", "Team"},
        {sixtyFive, QString(58, QLatin1Char('x'))}, // cut to 60, then trimmed
        {QString(70, QChar(0x00e9)), QString(60, QChar(0x00e9))},
        {QString::fromUtf8("e\u0301") .repeated(61), QString::fromUtf8("e\u0301").repeated(60)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backupPathComponent(c.name), c.component) << c.name.toStdString();
}

TEST(BackupPaths, BundlePathIsTeamSpaceAndNameFromSixtyCharacters)
{
    MiroBoardSummary board;
    board.id = QStringLiteral("uXjVabc=");
    board.title = QString(100, QLatin1Char('t'));
    board.teamName = QStringLiteral("Acme");
    EXPECT_EQ(backupBundlePath(board), QStringLiteral("Acme/No space/") + QString(60, QLatin1Char('t'))
                                           + QStringLiteral("-uXjVabc.zuvo"));
    board.spaceName = QStringLiteral("Ops/2026");
    board.title = QStringLiteral("Plan");
    EXPECT_EQ(backupBundlePath(board), QStringLiteral("Acme/Ops-2026/Plan-uXjVabc.zuvo"));
}

TEST(BackupPaths, OnlyThreePlainComponentsInsideTheRootAreAccepted)
{
    test::TempDir dir;
    const QString root = dir.path() + QStringLiteral("/Zuvo Backup");
    QDir().mkpath(root + "/Team/Space/Kept-b.zuvo");
    QDir().mkpath(dir.path() + "/Documents/Space");
    QFile::link(dir.path() + "/Documents", root + "/Escape");
    QFile::link(root + "/Team", root + "/Alias");
    QFile::link(dir.path() + "/nowhere", root + "/Dangling");
    struct Case {
        const char* path;
        bool accepted;
    };
    const Case cases[] = {
        {"Team/Space/Kept-b.zuvo", true},
        {"Team/Space/New-c.zuvo", true},
        {"Other/Space/New-c.zuvo", true},
        {"Alias/Space/Kept-b.zuvo", true},        // a link that stays inside
        {"Escape/Space/Board.zuvo", false},       // a link that leaves
        {"Dangling/Space/Board.zuvo", false},
        {"../../Documents", false},
        {"../Team/Space/B.zuvo", false},
        {"Team/../Space/B.zuvo", false},
        {"Team/./B.zuvo", false},
        {"/etc/x/B.zuvo", false},
        {"Team//B.zuvo", false},
        {"Team/Space/B.zuvo/", false},
        {"Team/Space/B", false},
        {"Team/Space/More/B.zuvo", false},
        {"Team/B.zuvo", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isAcceptedBundlePath(root, QString::fromUtf8(c.path)), c.accepted) << c.path;
}
