/*
 * Checks the index that an AssetStore builds from a folder, which maps names without their last
 * extension to files and is searched with file(). The tests fill a temporary folder first and
 * construct the store afterwards, because later files don't enter an existing store.
 */
#include "core/Model/Files/AssetStore.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace zuvo;

TEST(AssetStore, MissingFolderGivesAnEmptyIndex)
{
    EXPECT_TRUE(AssetStore(std::nullopt).files.empty());
    test::TempDir tmp;
    EXPECT_TRUE(AssetStore(tmp.file("nothing-here")).files.empty());
    EXPECT_TRUE(AssetStore(tmp.path()).files.empty());
}

TEST(AssetStore, KeysAreNamesWithoutTheLastExtension)
{
    test::TempDir tmp;
    // "photo.tar.gz" loses only ".gz", and ".hidden" stays whole because its only dot comes first.
    for (const char* name : {"3458764512345.png", ".hidden", "photo.tar.gz", "r1.jpg.part", "r2.part", "noext"})
        tmp.write(QStringLiteral("assets/") + name, "x");
    // Folders are indexed too: this one appears as "folder".
    QDir().mkpath(tmp.file("assets/folder.d"));
    const AssetStore store(tmp.file("assets"));
    std::vector<QString> keys;
    for (const auto& entry : store.files)
        keys.push_back(entry.first);
    // Downloads not finished are left out, in the old form ("<id>.part") too.
    EXPECT_EQ(keys, (std::vector<QString>{".hidden", "3458764512345", "folder", "noext", "photo.tar"}));
    EXPECT_EQ(store.file("3458764512345"), QDir(tmp.file("assets")).absoluteFilePath("3458764512345.png"));
    EXPECT_FALSE(store.file("r1"));
    EXPECT_FALSE(store.file("r2"));
}

TEST(AssetStore, SameNamesWithOtherExtensionsKeepOneFile)
{
    test::TempDir tmp;
    tmp.write("a/r.jpg", "1");
    tmp.write("a/r.png", "2");
    const AssetStore store(tmp.file("a"));
    ASSERT_EQ(store.files.size(), 1u);
    // Which of the two files wins is left open, so either passes.
    EXPECT_TRUE(store.file("r")->endsWith("r.jpg") || store.file("r")->endsWith("r.png"));
}

TEST(AssetStore, SnapshotsCompareByTheirFiles)
{
    test::TempDir tmp;
    tmp.write("a/one.png", "1");
    const AssetStore first(tmp.file("a"));
    EXPECT_EQ(first, AssetStore(tmp.file("a")));
    tmp.write("a/two.png", "2");
    EXPECT_NE(first, AssetStore(tmp.file("a")));
    EXPECT_EQ(first.files.size(), 1u); // a snapshot never changes
}
