/*
 * Checks how image bytes are judged: which format they are and whether the picture is all there.
 * Fixtures of each format go in whole, cut short, padded or with parts taken out, and small
 * hand-written inputs cover the cases no fixture has. Most tests hand the bytes straight to
 * imageWholeness, while imageFileWholeness reads a file first and gives no verdict if it cannot. A
 * verdict is damaged only when the format is known but the picture is not whole, so unknown bytes
 * are neither.
 */
#include "core/Model/Files/ImageWholeness.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

// A fixture and the format it must be recognised as. The cut fixtures further down use the same
// type.
struct WholeFile {
    const char* name;
    ImageFormat format;
};

const WholeFile wholeFiles[] = {
    {"large.png", ImageFormat::png},        {"picture.gif", ImageFormat::gif}, {"baseline.jpg", ImageFormat::jpeg},
    {"progressive.jpg", ImageFormat::jpeg}, {"picture.bmp", ImageFormat::bmp}, {"picture.webp", ImageFormat::webp},
    {"picture.tiff", ImageFormat::tiff},    {"picture.svg", ImageFormat::svg},
};

// Every format whole, then cut at every length short of its end (an SVG's
// closing tag ends it, the line break after it does not count). The format
// is told from the content all the same once its signature is there.
TEST(ImageWholeness, EachFormatIsWholeOnlyWithAllItsBytes)
{
    for (const WholeFile& file : wholeFiles) {
        SCOPED_TRACE(file.name);
        const QByteArray bytes = imageFixture(file.name);
        // A nearly empty fixture would leave the loop below hardly anything to cut.
        ASSERT_GT(bytes.size(), 100);
        EXPECT_EQ(imageWholeness(bytes), (ImageWholeness{file.format, true}));
        // For an SVG that ends in one line break, the cut that drops only this break is still
        // whole. The loop therefore stops before it, at the last cut that loses part of the
        // closing tag.
        const qsizetype end = file.format == ImageFormat::svg ? bytes.trimmed().size() : bytes.size();
        // The loop counts failures instead of reporting each, so a broken format gives one message
        // and not thousands.
        int wholeCuts = 0, misjudged = 0;
        for (qsizetype kept = 0; kept < end; ++kept) {
            const ImageWholeness cut = imageWholeness(bytes.left(kept));
            wholeCuts += cut.whole;
            // The shortest cuts may lack the signature, so the format only has to be right once a
            // third of the bytes is there: for 300 bytes, from 100 on.
            misjudged += kept >= bytes.size() / 3 && cut.format != file.format;
        }
        EXPECT_EQ(wholeCuts, 0);
        EXPECT_EQ(misjudged, 0);
    }
}

TEST(ImageWholeness, TheCutFixturesAreDamaged)
{
    const WholeFile cutFiles[] = {
        {"large-cut.png", ImageFormat::png},     {"picture-cut.gif", ImageFormat::gif},
        {"baseline-cut.jpg", ImageFormat::jpeg}, {"progressive-cut.jpg", ImageFormat::jpeg},
        {"picture-cut.bmp", ImageFormat::bmp},   {"picture-cut.svg", ImageFormat::svg},
        {"empty-size.svg", ImageFormat::svg},
    };
    for (const WholeFile& file : cutFiles) {
        SCOPED_TRACE(file.name);
        const std::optional<ImageWholeness> judged = imageFileWholeness(imageFixturePath(file.name));
        // A file that could not be read has no value to look at, so the test stops here before the
        // verdict is used.
        ASSERT_TRUE(judged);
        EXPECT_EQ(*judged, (ImageWholeness{file.format, false}));
    }
}

// A reader that looked for the end marker only in the last bytes would call these files damaged.
// The 64 line breaks put the real end well before them.
TEST(ImageWholeness, BytesAfterTheEndDoNoHarm)
{
    for (const char* name : {"large.png", "picture.gif", "baseline.jpg", "picture.bmp", "picture.svg"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(imageWholeness(imageFixture(name) + QByteArray(64, '\n')).whole);
    }
}

// A structure that ends where it should, yet holds no picture, or declares
// what it does not hold.
TEST(ImageWholeness, AnEndWithoutAPictureIsDamaged)
{
    QByteArray png = imageFixture("large.png");
    // A PNG chunk starts with a four-byte length before its type, hence the minus 4. The cut runs
    // from the length of the first IDAT to the length of IEND, so the chunks around it stay
    // intact. Where IDAT directly follows IHDR, its type is found at 37 and the cut starts at 33,
    // after 8 signature and 25 IHDR bytes.
    const qsizetype idat = png.indexOf("IDAT") - 4;
    png.remove(idat, png.indexOf("IEND") - 4 - idat); // IHDR straight to IEND
    QByteArray bmp = imageFixture("picture.bmp");
    bmp[2] = bmp[3] = bmp[4] = bmp[5] = 0; // no file size: the pixel array tells
    // The literals carry explicit lengths because a QByteArray made from a plain string stops at
    // the first zero byte. The GIF is a 6-byte header, a 7-byte screen descriptor for 1 by 1
    // pixels and the trailer, 14 bytes with no image between.
    const struct {
        const char* name;
        QByteArray bytes;
        bool whole;
    } cases[] = {
        {"png without data", png, false},
        {"jpeg without a scan", QByteArray("\xFF\xD8\xFF\xD9", 4), false},
        {"gif without an image", QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00\x3B", 14), false},
        {"bmp without its size, whole", bmp, true},
        {"bmp without its size, cut", bmp.left(bmp.size() - 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageWholeness judged = imageWholeness(c.bytes);
        // The format must still be recognised, or a false verdict could just mean that the bytes
        // were not taken for an image.
        EXPECT_NE(judged.format, ImageFormat::unknown);
        EXPECT_EQ(judged.whole, c.whole);
    }
}

TEST(ImageWholeness, AnSVGNeedsAPositiveSizeAndAllItsElements)
{
    // Width and height give the size, with units and exponents allowed, so 1e1px is 10.
    // Percentages or missing values leave it to the viewBox, but a height of 0 is not rescued by a
    // good viewBox.
    const struct {
        const char* svg;
        bool whole;
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="5"/>)", true},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="2.5cm" height="1e1px"/>)", true},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20"/>)", true},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="100%" viewBox="0,0,40,20"/>)", true},
        {R"(<!-- drawn --><!DOCTYPE svg><svg viewBox="0 0 4 2"><g><rect width="1" height="1"/></g></svg>)", true},
        {R"(<svg xmlns="http://www.w3.org/2000/svg"/>)", false}, // no size at all
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="0" viewBox="0 0 4 2"/>)", false},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 0 20"/>)", false},
        {R"(<svg width="10" height="5"><g><rect width="1" height="1"/></g>)", false}, // left open
        {R"(<svg width="10" height="5"><g></svg>)", false},                           // not XML
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.svg);
        EXPECT_EQ(imageWholeness(QByteArray(c.svg)), (ImageWholeness{ImageFormat::svg, c.whole}));
    }
}

TEST(ImageWholeness, BytesOfNoKnownFormatAreNeitherWholeNorDamaged)
{
    // The text starting with BM shows that two matching letters do not make a bitmap. The last
    // entry needs its length given, since it begins with a zero byte.
    for (const QByteArray& bytes : {QByteArray(), QByteArray(R"({"error":"not found"})"),
                                    QByteArray("<!DOCTYPE html><html><body>sign in</body></html>"),
                                    QByteArray("BM but only words"), QByteArray("\x00\x00\x01\x00", 4)}) {
        SCOPED_TRACE(bytes.toStdString());
        const ImageWholeness judged = imageWholeness(bytes);
        EXPECT_EQ(judged.format, ImageFormat::unknown);
        EXPECT_FALSE(judged.isDamaged());
    }
}

// No verdict is an empty optional, which callers can tell from a verdict of unknown or damaged.
TEST(ImageWholeness, AFileThatCannotBeReadHasNoVerdict)
{
    TempDir dir;
    EXPECT_FALSE(imageFileWholeness(dir.file("missing.png")));
    dir.write("a.png", imageFixture("large.png"));
    EXPECT_EQ(imageFileWholeness(dir.file("a.png")), (ImageWholeness{ImageFormat::png, true}));
}

} // namespace
