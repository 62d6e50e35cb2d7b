#include "core/Miro/Assets/MiroAssetListing.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// After every change the kept index equals a fresh AssetStore of the folder.
TEST(MiroAssetIndex, StaysEqualToAFreshListingThroughAdditionsClashesAndRemovals)
{
    TempDir dir;
    MiroAssetIndex index(dir.file("assets"));
    EXPECT_TRUE(index.store().files.empty()); // a missing folder
    struct Step {
        const char* add;    // file to write, or null
        const char* remove; // file to remove, or null
        bool changes;
    };
    const Step steps[] =
        {
            {"a.png", nullptr, true},       {"b.jpg", nullptr, true},
            {"b.png", nullptr, true},                                 // same key: the later name wins
            {"a.png.part", nullptr, false},                           // an unfinished download
            {"b.part", nullptr, false},                               // as one was once named
            {".hidden", nullptr, true},     {nullptr, "b.png", true}, // b.jpg takes the key back
            {"c", nullptr, true},           {"c.", nullptr, true},
            {nullptr, nullptr, false},      {"é.png", nullptr, true},
        };
    for (const Step& step : steps) {
        if (step.add)
            dir.write(QStringLiteral("assets/") + QString::fromUtf8(step.add), "x");
        if (step.remove)
            QFile::remove(dir.file(QStringLiteral("assets/") + QString::fromUtf8(step.remove)));
        EXPECT_EQ(index.relist(dir.file("assets")), step.changes) << (step.add      ? step.add
                                                                      : step.remove ? step.remove
                                                                                    : "");
        EXPECT_EQ(index.store(), AssetStore(dir.file("assets")));
        EXPECT_EQ(listMiroAssets(dir.file("assets")), AssetStore(dir.file("assets")));
    }
    EXPECT_EQ(index.store().file("b"), dir.file("assets/b.jpg"));
    EXPECT_FALSE(index.store().file("a.png"));
}

} // namespace
