/*
 * Pins down how board, team and space names become folder and file names, and which relative paths
 * are accepted below a backup root. The cases go from single components to whole bundle paths,
 * then to symbolic links on a real folder tree, to the byte limit of file names and to the names
 * the root keeps for itself. Lengths are counted in two ways, in user-perceived characters and in
 * UTF-8 bytes, and either limit can be the one that cuts.
 */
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
    // 58 + 7 = 65 characters. The cut to 60 leaves two spaces after the x's, and trimming takes
    // these, so 58 remain.
    const QString sixtyFive = QString(58, QLatin1Char('x')) + QStringLiteral("  . abc");
    // Each separator or control character becomes one hyphen, and a name with nothing left becomes
    // "Untitled". An e with a combining accent counts as one character, so 61 of them are cut to
    // 60 though each is two code units.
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
        {QString::fromUtf8("e\u0301").repeated(61), QString::fromUtf8("e\u0301").repeated(60)},
        // A zero-width no-break space is a character of the name, also where a
        // byte order mark would stand.
        {QString::fromUtf8("\uFEFFPlan"), QString::fromUtf8("\uFEFFPlan")},
        {QString::fromUtf8("Q\uFEFF3/\uFEFF"), QString::fromUtf8("Q\uFEFF3-\uFEFF")},
        {QString::fromUtf8("\U0001F600/x"), QString::fromUtf8("\U0001F600-x")},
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
    // The title of 100 is cut to 60, the id loses its "=", and a board without a space goes under
    // "No space".
    EXPECT_EQ(backupBundlePath(board),
              QStringLiteral("Acme/No space/") + QString(60, QLatin1Char('t')) + QStringLiteral("-uXjVabc.zuvo"));
    board.spaceName = QStringLiteral("Ops/2026");
    board.title = QStringLiteral("Plan");
    // The slash in the space name becomes a hyphen, so it cannot add a folder level.
    EXPECT_EQ(backupBundlePath(board), QStringLiteral("Acme/Ops-2026/Plan-uXjVabc.zuvo"));
}

TEST(BackupPaths, OnlyThreePlainComponentsInsideTheRootAreAccepted)
{
    test::TempDir dir;
    const QString root = dir.path() + QStringLiteral("/Zuvo Backup");
    QDir().mkpath(root + "/Team/Space/Kept-b.zuvo");
    // Stands beside the root but inside the temporary folder, so a link can leave the root and
    // still touch nothing else.
    QDir().mkpath(dir.path() + "/Documents/Space");
    // QFile::link takes the target first and the link's own path second.
    QFile::link(dir.path() + "/Documents", root + "/Escape");
    QFile::link(root + "/Team", root + "/Alias");
    QFile::link(dir.path() + "/nowhere", root + "/Dangling");
    struct Case {
        const char* path;
        bool accepted;
    };
    // New-c and Other do not exist yet and are still accepted, as a new bundle needs.
    // "Team/./B.zuvo" and "Team//B.zuvo" have three parts, but a dot or an empty part is no plain
    // component.
    const Case cases[] = {
        {"Team/Space/Kept-b.zuvo", true},
        {"Team/Space/New-c.zuvo", true},
        {"Other/Space/New-c.zuvo", true},
        {"Alias/Space/Kept-b.zuvo", true},  // a link that stays inside
        {"Escape/Space/Board.zuvo", false}, // a link that leaves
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

namespace {

const QString flag = QString::fromUtf8("\U0001F1EB\U0001F1F7"); // one user-perceived character, 8 bytes

} // namespace

TEST(BackupPaths, NamesFitTwoHundredFiftyFiveBytesOnWholeCharacters)
{
    // Sixty flags are within the limit of sixty characters, so only the byte limit cuts: 60 x 8 =
    // 480 bytes.
    const QString flags = flag.repeated(60);
    const QString team = backupPathComponent(flags);
    EXPECT_EQ(team, flag.repeated(31)); // 248 bytes; a 32nd flag would pass 255
    // The text is 2 + 8 = 10 bytes, one too many, so the flag goes as a whole.
    EXPECT_EQ(fitUTF8Bytes(QStringLiteral("ab") + flag, 9), QStringLiteral("ab")); // never half a flag
    EXPECT_EQ(fitUTF8Bytes(QStringLiteral("abc"), 3), QStringLiteral("abc"));

    // 248 bytes and 3 for " 12" make 251, so this number fits without a further cut.
    const QString twin = numberedFolderName(team, 12);
    EXPECT_TRUE(twin.endsWith(QStringLiteral(" 12")));
    EXPECT_LE(twin.toUtf8().size(), maxFileNameBytes);

    // The id stays whole; the title gives way, for the bundle and its ".partial".
    for (int n : {1, 2, 345}) {
        const QString name = backupBundleName(flags, QStringLiteral("uXjVO="), n);
        EXPECT_TRUE(name.endsWith((n > 1 ? QStringLiteral("-uXjVO %1.zuvo").arg(n) : QStringLiteral("-uXjVO.zuvo"))))
            << name.toStdString();
        // ".partial" takes 8 bytes, which leaves 247 of the 255 for the name itself.
        EXPECT_LE((name + QStringLiteral(".partial")).toUtf8().size(), maxFileNameBytes) << n;
        EXPECT_TRUE(name.startsWith(flag));
    }
    // Longer than a file name on its own, so here the id has to be cut as well.
    const QString longID = QString(400, QLatin1Char('i'));
    EXPECT_LE((backupBundleName(QStringLiteral("T"), longID) + QStringLiteral(".partial")).toUtf8().size(),
              maxFileNameBytes);
    // The id is cleaned like the title: its colon becomes a hyphen and the trailing "=" goes.
    EXPECT_EQ(backupBundleName(QStringLiteral("Q3 / Plan"), QStringLiteral("a:b="), 2),
              QStringLiteral("Q3 - Plan-a-b 2.zuvo"));
}

TEST(BackupPaths, TheRootsOwnFileNamesAreReserved)
{
    // Letter case does not matter, and a further suffix after a dot keeps the name reserved.
    for (const char* name : {"manifest.json", "README.md", "readme.MD", "Manifest.JSON",
                             "manifest.json.unreadable-20261219T053000Z", "README.md.tmp"})
        EXPECT_TRUE(isReservedRootName(QString::fromUtf8(name))) << name;
    // A space and a number after the name, or words before it, make it an ordinary name.
    for (const char* name : {"manifest", "README", "Team", "manifest.json 2", "my README.md"})
        EXPECT_FALSE(isReservedRootName(QString::fromUtf8(name))) << name;
}
