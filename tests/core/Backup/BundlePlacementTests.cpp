/*
 * Checks which folder below the backup root placeBundle picks for a board, given what is on disk
 * and which paths the manifest records. Each test plants bundles, plain files or links below the
 * fixture's root, asks for a place and compares the returned path, which is relative to that root.
 * A fresh path has the form team/space/title-id.zuvo, and a name that is taken gets " 2", then "
 * 3".
 */
#include "core/Backup/Folders/BundlePlacement.h"
#include "core/Model/Files/BoardBundle.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

class BundlePlacementTest : public ::testing::Test {
protected:
    BundlePlacementTest() { QDir().mkpath(root); }

    static MiroBoardSummary summary(const char* id, const char* team = "Acme")
    {
        MiroBoardSummary board;
        board.id = QString::fromUtf8(id);
        board.title = QStringLiteral("Plan");
        board.teamName = QString::fromUtf8(team);
        return board;
    }

    // The source board ID is the one field set, and it is enough for placeBundle to tell a board's
    // own bundle from another's. The path is relative to root.
    void writeBundleOf(const QString& boardID, const QString& path)
    {
        Board board;
        board.sourceBoardID = boardID;
        writeBoardBundle(board, {}, {}, root + "/" + path);
    }

    MiroBackupRecord recorded(const char* id, const char* path)
    {
        MiroBackupRecord record = MiroBackupRecord::pendingRecord(summary(id), QString::fromUtf8(path));
        return record;
    }

    QString place(const char* id, const MiroBackupManifest& manifest = {}, const char* team = "Acme")
    {
        return placeBundle(root, summary(id, team), manifest);
    }

    TempDir dir;
    // Built from dir, so it has to stay declared after it; the constructor body then creates the
    // folder.
    QString root = dir.path() + "/Zuvo Backup";
};

TEST_F(BundlePlacementTest, AFolderOfAnotherBoardIsPassedOverForTheNextName)
{
    const QString first = "Acme/No space/Plan-a-b.zuvo";
    EXPECT_EQ(place("a/b"), first);
    writeBundleOf("a/b", first);
    EXPECT_EQ(place("a/b"), first); // its own bundle
    // The slash and the colon both turn into "-", so a/b and a:b want the same folder name.
    EXPECT_EQ(place("a:b"), "Acme/No space/Plan-a-b 2.zuvo");
    writeBundleOf("a:b", "Acme/No space/Plan-a-b 2.zuvo");
    EXPECT_EQ(place("a-b"), "Acme/No space/Plan-a-b 3.zuvo");

    // Whatever else holds a name, it is not replaced either.
    dir.write("Zuvo Backup/Acme/No space/Plan-x.zuvo/notes.txt", "mine");
    EXPECT_EQ(place("x"), "Acme/No space/Plan-x 2.zuvo");
    dir.write("Zuvo Backup/Acme/No space/Plan-y.zuvo", "a file");
    EXPECT_EQ(place("y"), "Acme/No space/Plan-y 2.zuvo");
    QDir().mkpath(dir.path() + "/elsewhere");
    // The link leads to an existing folder outside the root; a bundle placed on that name would
    // land there.
    QFile::link(dir.path() + "/elsewhere", root + "/Acme/No space/Plan-z.zuvo");
    EXPECT_EQ(place("z"), "Acme/No space/Plan-z 2.zuvo");
}

TEST_F(BundlePlacementTest, APathOfTheManifestBelongsToItsBoardOnly)
{
    // Another record holds the name, even before its bundle is on disk.
    const MiroBackupManifest claims{{}, {recorded("a/b", "Acme/No space/Plan-a-b.zuvo")}};
    EXPECT_EQ(place("a:b", claims), "Acme/No space/Plan-a-b 2.zuvo");
    EXPECT_EQ(place("a/b", claims), "Acme/No space/Plan-a-b.zuvo");

    // A stored path is kept while the board's own bundle (or nothing) is there ...
    const MiroBackupManifest moved{{}, {recorded("m", "Old/No space/Kept-m.zuvo")}};
    EXPECT_EQ(place("m", moved), "Old/No space/Kept-m.zuvo");
    writeBundleOf("m", "Old/No space/Kept-m.zuvo");
    EXPECT_EQ(place("m", moved), "Old/No space/Kept-m.zuvo");
    // ... and left once another board's bundle took it.
    writeBundleOf("n", "Old/No space/Taken-m.zuvo");
    const MiroBackupManifest taken{{}, {recorded("m", "Old/No space/Taken-m.zuvo")}};
    // The stored path is given up altogether: the new one is built from the summary's team, title
    // and ID, not by numbering the old name.
    EXPECT_EQ(place("m", taken), "Acme/No space/Plan-m.zuvo");

    // Two records of one path (as older runs wrote them): the bundle's board keeps it.
    writeBundleOf("p2", "Acme/No space/Plan-p.zuvo");
    const MiroBackupManifest twice{
        {}, {recorded("p1", "Acme/No space/Plan-p.zuvo"), recorded("p2", "Acme/No space/Plan-p.zuvo")}};
    EXPECT_EQ(place("p2", twice), "Acme/No space/Plan-p.zuvo");
    // Only the shared path is ruled out for p1; which other name it gets is left open.
    EXPECT_NE(place("p1", twice), "Acme/No space/Plan-p.zuvo");
}

TEST_F(BundlePlacementTest, TeamFoldersNeverTakeTheRootsFilesALinkOrAFile)
{
    struct Case {
        const char* team;
        const char* folder;
    };
    QDir().mkpath(dir.path() + "/elsewhere");
    QFile::link(dir.path() + "/elsewhere", root + "/Linked");
    dir.write("Zuvo Backup/Plain", "a file named like the team");
    // No manifest.json or README.md exists in this root, so those two names are refused as
    // reserved, while Linked and Plain are refused for what is on disk. Acme shows that an
    // ordinary team keeps its name.
    const Case cases[] = {
        {"manifest.json", "manifest.json 2"},
        {"README.md", "README.md 2"},
        {"Linked", "Linked 2"},
        {"Plain", "Plain 2"},
        {"Acme", "Acme"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(place("b", {}, c.team), QString::fromUtf8(c.folder) + "/No space/Plan-b.zuvo") << c.team;
}

} // namespace
