// The canvas judges a picture file as the downloader does (ImageWholeness): a
// file cut short is unreadable, drawn as a placeholder, never half a picture.
#include "ui/Canvas/Images/BoardImageCache.h"

#include "support/ImageFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using test::imageFixture;

TEST(CanvasPictureWholeness, OnlyWholePicturesAreDrawn)
{
    const struct {
        const char* fixture;
        const char* savedAs; // the name it has in the assets folder
        bool drawn;
    } cases[] = {
        {"picture.gif", "a.gif", true},          {"picture-cut.gif", "b.gif", false},
        {"picture.bmp", "c.bmp", true},          {"picture-cut.bmp", "d.bmp", false},
        {"large-cut.png", "e.png", false},       {"picture.svg", "f.svg", true},
        {"picture-cut.svg", "g.svg", false},     {"empty-size.svg", "h.svg", false},
        {"picture-cut.svg", "i.png", false}, // its name says otherwise
        {"baseline-cut.jpg", "j.jpg", false},    {"progressive.jpg", "k.jpg", true},
        {"progressive-cut.jpg", "l.jpg", false}, {"picture.webp", "m.webp", true},
        {"picture.tiff", "n.tiff", true},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QString file = dir.write(QStringLiteral("assets/") + c.savedAs, imageFixture(c.fixture));
        EXPECT_EQ(BoardImageCache::decode(file).has_value(), c.drawn);
    }
}

} // namespace
} // namespace zuvo
