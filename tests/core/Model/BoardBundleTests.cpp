/*
 * Writes board folders into temporary directories and compares the files on disk with what was
 * passed in. A bundle holds board.json next to the folders raw and assets; writeBoardBundle fills
 * the three, while writeBoardJSON replaces the board file of a bundle that already exists. The
 * failing cases use a board that cannot be encoded or a file name that is not a plain name, then
 * look at what is left on disk.
 */
#include "SampleBoards.h"

#include "core/Model/Files/BoardBundle.h"
#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/Files/FileError.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

using namespace zuvo;

namespace {

// Hidden and system entries are listed too, so a leftover temporary file would show up in the
// comparisons. Sorting by name makes the result comparable with a fixed list. A missing folder
// also gives an empty list.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// JSON has no way to write NaN, so encoding this board throws EncodingError at its first item.
Board nanBoard()
{
    Board b = test::goldenBoard();
    b.items[0].rotation = std::nan("");
    return b;
}

} // namespace

TEST(BoardBundle, WritesBoardAndBothFolders)
{
    test::TempDir tmp;
    // Neither a nor b exists yet, so the write has to create the parent folders as well.
    const QString bundle = tmp.file("a/b/Board.zuvo");
    writeBoardBundle(test::goldenBoard(), {{"payload.json", "{}"}}, {}, bundle);
    EXPECT_EQ(entries(bundle), (QStringList{"assets", "board.json", "raw"}));
    EXPECT_EQ(entries(bundle + "/raw"), QStringList{"payload.json"});
    EXPECT_TRUE(entries(bundle + "/assets").isEmpty());
    EXPECT_EQ(decodeBoard(tmp.read("a/b/Board.zuvo/board.json")), test::goldenBoard());
}

TEST(BoardBundle, RewritingReplacesNamedFilesAndKeepsOthers)
{
    test::TempDir tmp;
    const QString bundle = tmp.file("B.zuvo");
    writeBoardBundle(test::goldenBoard(), {{"clipboard.html", "old"}}, {{"a.png", "A"}, {"b.png", "B"}}, bundle);
    Board changed = test::goldenBoard();
    changed.title = "Changed";
    // No raw file is passed and b.png is not named, yet both earlier files must outlive this
    // second write.
    writeBoardBundle(changed, {}, {{"a.png", "A2"}}, bundle);
    EXPECT_EQ(tmp.read("B.zuvo/assets/a.png"), QByteArray("A2"));
    EXPECT_EQ(tmp.read("B.zuvo/assets/b.png"), QByteArray("B"));
    EXPECT_EQ(tmp.read("B.zuvo/raw/clipboard.html"), QByteArray("old"));
    EXPECT_EQ(decodeBoard(tmp.read("B.zuvo/board.json")).title, QStringLiteral("Changed"));
}

TEST(BoardBundle, SavingTouchesOnlyBoardJSON)
{
    test::TempDir tmp;
    const QString bundle = tmp.file("B.zuvo");
    writeBoardBundle(test::goldenBoard(), {{"payload.json", "P"}}, {{"r.png", "R"}}, bundle);
    Board changed = test::goldenBoard();
    changed.items.pop_back();
    writeBoardJSON(changed, bundle);
    EXPECT_EQ(decodeBoard(tmp.read("B.zuvo/board.json")), changed);
    EXPECT_EQ(entries(bundle), (QStringList{"assets", "board.json", "raw"})); // no temporary file left
    EXPECT_EQ(tmp.read("B.zuvo/raw/payload.json"), QByteArray("P"));
    EXPECT_EQ(tmp.read("B.zuvo/assets/r.png"), QByteArray("R"));
}

TEST(BoardBundle, SavingIntoAMissingFolderFailsAndCreatesNothing)
{
    test::TempDir tmp;
    const QString bundle = tmp.file("Gone.zuvo");
    EXPECT_THROW(writeBoardJSON(test::goldenBoard(), bundle), FileError);
    EXPECT_FALSE(QFileInfo::exists(bundle));
}

TEST(BoardBundle, FailedEncodingKeepsThePreviousBoardJSON)
{
    test::TempDir tmp;
    const QString bundle = tmp.file("B.zuvo");
    writeBoardBundle(test::goldenBoard(), {}, {}, bundle);
    const QByteArray before = tmp.read("B.zuvo/board.json");

    EXPECT_THROW(writeBoardJSON(nanBoard(), bundle), EncodingError);
    EXPECT_EQ(tmp.read("B.zuvo/board.json"), before);

    // The board has to be encoded before the named files are written: with the opposite order
    // payload.json and new.png would lie in the folders after the failure.
    EXPECT_THROW(writeBoardBundle(nanBoard(), {{"payload.json", "P"}}, {{"new.png", "N"}}, bundle), EncodingError);
    EXPECT_EQ(tmp.read("B.zuvo/board.json"), before);
    EXPECT_TRUE(entries(bundle + "/raw").isEmpty());
    EXPECT_TRUE(entries(bundle + "/assets").isEmpty());
    EXPECT_EQ(entries(bundle), (QStringList{"assets", "board.json", "raw"}));

    // A new bundle whose board cannot be encoded is left as an empty folder.
    const QString fresh = tmp.file("New.zuvo");
    EXPECT_THROW(writeBoardBundle(nanBoard(), {}, {}, fresh), EncodingError);
    EXPECT_TRUE(entries(fresh).isEmpty());
}

TEST(BoardBundle, UnsafeFileNamesAreRefusedBeforeAnythingIsWritten)
{
    // The last name has a NUL in its middle; the explicit length 5 keeps fromUtf8 from stopping
    // after nul.
    const QString unsafe[] = {
        "", ".", "..", "../escape.png", "a/b.png", "/tmp/abs.png", "a\\b.png", QString::fromUtf8("nul\0x", 5)};
    for (const QString& name : unsafe) {
        SCOPED_TRACE(name.toStdString());
        test::TempDir tmp;
        const QString bundle = tmp.file("box/B.zuvo");
        EXPECT_THROW(writeBoardBundle(test::goldenBoard(), {{name, "x"}}, {}, bundle), FileError);
        EXPECT_THROW(writeBoardBundle(test::goldenBoard(), {}, {{name, "x"}}, bundle), FileError);
        // Even the parent folder box must be missing, which shows that names are checked before a
        // folder is made.
        EXPECT_FALSE(QFileInfo::exists(tmp.file("box")));
        EXPECT_THROW(writeBundleFolder({}, name, bundle), FileError);
        EXPECT_EQ(entries(tmp.path()), QStringList());
    }
    // Names with dots, spaces and non-ASCII letters are plain names.
    test::TempDir tmp;
    // The name ..a.png begins with two dots without being the parent folder, so a check for that
    // prefix alone would refuse too much.
    writeBoardBundle(test::goldenBoard(), {}, {{"..a.png", "1"}, {"Ünï ..png", "2"}, {".hidden", "3"}},
                     tmp.file("B.zuvo"));
    EXPECT_EQ(entries(tmp.file("B.zuvo/assets")).size(), 3);
}
