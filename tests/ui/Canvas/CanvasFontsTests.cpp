/*
 * Follows a board's font name on its way to the screen: a table turns the name into candidate
 * families, a search picks an installed face from them, and text is laid out or drawn with the
 * result. Drawn pixels are measured where font queries would not show the effect, as with slanted
 * faces and left-out fallbacks. The tests read the fonts of the machine, so they need Noto Sans,
 * Noto Sans Hebrew, Noto Serif, Open Sans and faces for CJK and emoji installed, and Roobert and
 * Caveat absent. The cache of base fonts is shared by the whole process, so its test compares
 * sizes before and after and expects no fixed number.
 */
#include "ui/Style/BundledFonts.h"
#include "ui/Canvas/Text/AttributedText.h"
#include "ui/Canvas/Text/CanvasFont.h"
#include "ui/Canvas/Text/MiroFontTable.h"
#include "ui/Canvas/Text/TextLayer.h"
#include "ItemLayerContent.h"

#include "support/TempDir.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace zuvo;

namespace {

// Read directly by the tests of font files, which fail where the distribution keeps this face in
// another folder.
const QString notoRegularFile = QStringLiteral("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");

struct CandidateCase {
    std::optional<QString> name;
    QStringList families;
};

// How far the ink of a tall upright glyph shifts to the right per pixel of
// height: 0 for upright text, about 0.2 for italic or slanted text.
double inkSlant(QFont font)
{
    // The font was passed by value, so the caller's keeps its size. The glyph must be tall enough
    // to cross both rows measured below.
    font.setPointSizeF(100);
    QTextLayout layout(QStringLiteral("l"), font);
    layout.beginLayout();
    layout.createLine().setLineWidth(1000);
    layout.endLayout();
    QImage image(240, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    layout.draw(&painter, QPointF(60, 20));
    painter.end();
    // The first column from the left that is darker than mid-grey, so that the faint rim of a
    // smoothed edge does not count. A row without ink gives -1, which is no column: both rows must
    // cross the glyph.
    const auto leftInk = [&](int y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                return x;
        }
        return -1;
    };
    const int top = 80;
    const int bottom = 140;
    // Rows count downwards, so a glyph leaning right has its ink further right in the top row and
    // the result is positive: ink at 80 above and 68 below gives 12 / 60 = 0.2. The cast keeps the
    // division from being one of integers.
    return double(leftInk(top) - leftInk(bottom)) / (bottom - top);
}

} // namespace

TEST(MiroFontTable, CandidatesFollowTheTableAndEndInNotoSans)
{
    // Case, spaces and underscores do not matter for finding a table entry: three spellings of
    // Noto Sans JP give one list. The word for no font is matched exactly, though: "None" leaves
    // only Noto Sans, while "none" is taken for a family. A name outside the table is kept, with
    // underscores turned into spaces, and Noto Sans is not listed twice when the name already is
    // that family.
    const CandidateCase cases[] = {
        {QStringLiteral("NotoSansJP"), {"Noto Sans JP", "Hiragino Sans", "Noto Sans"}},
        {QStringLiteral("noto_sans_jp"), {"Noto Sans JP", "Hiragino Sans", "Noto Sans"}},
        {QStringLiteral("Noto Sans JP"), {"Noto Sans JP", "Hiragino Sans", "Noto Sans"}},
        {QStringLiteral("Roobert PRO"), {"Roobert PRO", "Roobert", "Noto Sans"}},
        {QStringLiteral("OpenSans"), {"Open Sans", "Noto Sans"}},
        {QStringLiteral("formular"), {"Formular", "Open Sans", "Noto Sans"}},
        {QStringLiteral("Cursive"), {"Segoe Script", "Caveat", "Noto Sans"}},
        {QStringLiteral("Comic_Sans_MS"), {"Comic Sans MS", "Noto Sans"}},
        {QStringLiteral("notosans"), {"Noto Sans"}},
        {QStringLiteral("None"), {"Noto Sans"}},
        {QStringLiteral(""), {"Noto Sans"}},
        {std::nullopt, {"Noto Sans"}},
        {QStringLiteral("none"), {"none", "Noto Sans"}},
        {QStringLiteral("_-!"), {" -!", "Noto Sans"}},
        {QStringLiteral("Noto_Sans"), {"Noto Sans"}},
    };
    for (const CandidateCase& c : cases)
        EXPECT_EQ(miroFontCandidates(c.name), c.families) << (c.name ? c.name->toStdString() : "(none)");
}

TEST(BundledFonts, DisplayFaceIsARoobertMediumFaceElseNotoSansSemiBold)
{
    // The match ignores case, returns the name as the list spells it and needs both parts: a
    // Roobert family and a face that is exactly Medium. MediumItalic and another family's Medium
    // are refused. The fallback name is returned even when the list does not hold it.
    EXPECT_EQ(pickDisplayFontName({"NotoSans-Regular", "RoobertPRO-Medium", "NotoSans-SemiBold"}), "RoobertPRO-Medium");
    EXPECT_EQ(pickDisplayFontName({"ROOBERT-MEDIUM"}), "ROOBERT-MEDIUM");
    EXPECT_EQ(pickDisplayFontName({"RoobertPRO-MediumItalic", "Roobert-Bold"}), "NotoSans-SemiBold");
    EXPECT_EQ(pickDisplayFontName({"Other-Medium"}), "NotoSans-SemiBold");
    EXPECT_EQ(pickDisplayFontName({}), "NotoSans-SemiBold");
    // Without a Roobert face among the installed ones:
    EXPECT_EQ(displayFontName(), "NotoSans-SemiBold");
}

TEST(BundledFonts, PostScriptNamesAreReadFromTheFontFile)
{
    EXPECT_EQ(postScriptNames(notoRegularFile), QStringList{"NotoSans-Regular"});
}

TEST(BundledFonts, UnreadableFontFilesGiveNoNames)
{
    test::TempDir dir;
    QFile real(notoRegularFile);
    // Without the real bytes the cut file below would be empty and only repeat the case before it.
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray bytes = real.readAll();
    EXPECT_TRUE(postScriptNames(dir.write("garbage.ttf", QByteArray(300, 'x'))).isEmpty());
    EXPECT_TRUE(postScriptNames(dir.write("empty.ttf", QByteArray())).isEmpty());
    // Starts as a real font and then breaks off, so the reader gets past the first check and must
    // notice that the data referred to is not there.
    EXPECT_TRUE(postScriptNames(dir.write("cut.ttf", bytes.left(400))).isEmpty());
    EXPECT_TRUE(postScriptNames(dir.file("missing.ttf")).isEmpty());
    // A collection header pointing far outside the file.
    QByteArray collection("ttcf\x00\x01\x00\x00\x00\x00\x00\x01\x7f\xff\xff\xff", 16);
    // The array was given its length, 16, because the bytes contain zeros, at which a plain C
    // string would end.
    EXPECT_TRUE(postScriptNames(dir.write("bad.ttc", collection)).isEmpty());
}

TEST(BundledFonts, RegisteredFacesAreFoundByPostScriptName)
{
    for (const char* name : {"NotoSans-Regular", "NotoSans-Medium", "NotoSans-SemiBold", "NotoSans-Bold"}) {
        const std::optional<QFont> font = registeredFont(QString::fromLatin1(name));
        ASSERT_TRUE(font) << name;
        // QFontInfo tells which face Qt really matched; the QFont itself would only repeat what
        // was asked for, even if a substitute were drawn.
        const QFontInfo info(*font);
        EXPECT_EQ(info.family(), "Noto Sans") << name;
        // The style name completes the PostScript name: "SemiBold" gives "NotoSans-SemiBold". A
        // face of the right family but the wrong weight fails here.
        EXPECT_EQ(QStringLiteral("NotoSans-") + info.styleName(), QString::fromLatin1(name));
    }
    EXPECT_EQ(QFontInfo(*registeredFont("OpenSans-Bold")).family(), "Open Sans");
    EXPECT_FALSE(registeredFont("RoobertPRO-Medium"));
}

// The distribution's font files are the system's fonts already; registering
// them again would read and scan each at every start for nothing.
TEST(BundledFonts, FacesTheSystemHasAreNotRegisteredAgain)
{
    ASSERT_TRUE(QFontDatabase::families().contains("Noto Sans"));
    registerBundledFonts();
    EXPECT_TRUE(registeredFont("NotoSans-SemiBold"));
    // Qt numbers application fonts from 0, so an empty list for 0 shows that none was added, here
    // or by an earlier test in the process.
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(0).isEmpty()); // no application font was added
}

TEST(CanvasFont, ResolveFindsOnlyTheExactFamily)
{
    const std::optional<QFont> regular = CanvasFont::resolve("Noto Sans", 0);
    ASSERT_TRUE(regular);
    EXPECT_EQ(QFontInfo(*regular).family(), "Noto Sans");
    EXPECT_EQ(CanvasFont::faceTraits(*regular), 0u);
    // Fonts are handed out at 12 points, whatever the family; users set their own size on a copy.
    EXPECT_DOUBLE_EQ(regular->pointSizeF(), 12);

    const std::optional<QFont> boldItalic = CanvasFont::resolve("Open Sans",
                                                                CanvasFont::boldTrait | CanvasFont::italicTrait);
    ASSERT_TRUE(boldItalic);
    EXPECT_EQ(CanvasFont::faceTraits(*boldItalic), CanvasFont::boldTrait | CanvasFont::italicTrait);

    // Families that are not installed, and a different spelling of an installed
    // one: Qt offers a substitute, which is refused.
    EXPECT_FALSE(CanvasFont::resolve("Caveat", 0));
    EXPECT_FALSE(CanvasFont::resolve("Noto Sans JP", CanvasFont::boldTrait));
    EXPECT_FALSE(CanvasFont::resolve("noto sans", 0));
}

TEST(CanvasFont, ResolveReportsTheTraitsOfTheRealFace)
{
    // Noto Sans Hebrew has a bold face but no italic one.
    const std::optional<QFont> font = CanvasFont::resolve("Noto Sans Hebrew",
                                                          CanvasFont::boldTrait | CanvasFont::italicTrait);
    ASSERT_TRUE(font);
    // A family that lacks a wanted trait is not refused. The traits reported are those of the face
    // found, so the missing italic can be told from the result.
    EXPECT_EQ(CanvasFont::faceTraits(*font), CanvasFont::boldTrait);
}

TEST(CanvasFont, SearchTakesTheFaceWithTheWantedTraits)
{
    // Candidates are tried in order: Caveat is not installed, so Open Sans is taken before Noto
    // Sans is reached.
    const QFont font = CanvasFont::search({"Caveat", "Open Sans", "Noto Sans"}, true, true);
    EXPECT_EQ(QFontInfo(font).family(), "Open Sans");
    EXPECT_EQ(CanvasFont::faceTraits(font), CanvasFont::boldTrait | CanvasFont::italicTrait);
    EXPECT_NEAR(inkSlant(font), 0.21, 0.06);
}

TEST(CanvasFont, SearchSlantsTheBoldFaceOfAFamilyWithoutItalics)
{
    const QFont boldItalic = CanvasFont::search({"Noto Sans Hebrew"}, true, true);
    EXPECT_EQ(QFontInfo(boldItalic).family(), "Noto Sans Hebrew");
    // The traits still say bold only, because the slant is applied to an upright face. That is why
    // the ink is measured as well.
    EXPECT_EQ(CanvasFont::faceTraits(boldItalic), CanvasFont::boldTrait);
    EXPECT_NEAR(inkSlant(boldItalic), 0.21, 0.06);

    const QFont italic = CanvasFont::search({"Noto Sans Hebrew"}, false, true);
    EXPECT_EQ(CanvasFont::faceTraits(italic), 0u);
    EXPECT_NEAR(inkSlant(italic), 0.21, 0.06);

    const QFont upright = CanvasFont::search({"Noto Sans Hebrew"}, true, false);
    EXPECT_EQ(CanvasFont::faceTraits(upright), CanvasFont::boldTrait);
    // Over the 60 rows between the two measured ones, 0.03 allows a shift of less than two pixels.
    EXPECT_NEAR(inkSlant(upright), 0, 0.03);
}

TEST(CanvasFont, SearchWithoutAnInstalledCandidateGivesTheSystemFontUnslanted)
{
    const QFont font = CanvasFont::search({"Zuvo Missing Family", "Another Missing"}, true, true);
    EXPECT_EQ(font.weight(), QFont::Bold);
    // Italic was asked for too: on the system font the weight is honoured and the slant is not.
    EXPECT_FALSE(font.italic());
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 12);
    EXPECT_EQ(CanvasFont::search({"Zuvo Missing Family"}, false, false).weight(), QFont::Normal);
}

TEST(CanvasFont, MiroNamesResolveToTheInstalledFamilies)
{
    // Faces of the table that are not installed fall through to the next
    // candidate, and in the end to Noto Sans.
    const std::pair<const char*, const char*> cases[] = {
        {"opensans", "Open Sans"},          {"notosans", "Noto Sans"}, {"notosanshebrew", "Noto Sans Hebrew"},
        {"tiempos", "Noto Serif"},          {"formular", "Open Sans"}, {"notosansjp", "Noto Sans"},
        {"notosanskr", "Noto Sans"},        {"plexmono", "Noto Sans"}, {"lemontuesday", "Noto Sans"},
        {"Some Unknown Font", "Noto Sans"},
    };
    for (const auto& [miro, family] : cases) {
        const QFont font = CanvasFont::baseFont({QString::fromLatin1(miro), false, false});
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(family)) << miro;
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 12) << miro;
    }
}

TEST(CanvasFont, BaseFontsAreCachedOncePerKey)
{
    const CanvasFont::Key key{QStringLiteral("roobert"), false, false};
    const CanvasFont::Key noFamily{std::nullopt, false, false};
    EXPECT_FALSE(key == noFamily);
    const std::size_t before = CanvasFont::cacheSize();
    // An earlier test may have cached this key already. With 7 fonts cached before, the count
    // becomes 8 if the key is new and stays 7 if not; the second request adds nothing either way.
    const bool hadKey = CanvasFont::cached(key).has_value();
    const QFont first = CanvasFont::baseFont(key);
    EXPECT_EQ(CanvasFont::cacheSize(), before + (hadKey ? 0 : 1));
    EXPECT_EQ(CanvasFont::baseFont(key), first);
    EXPECT_EQ(CanvasFont::cacheSize(), before + (hadKey ? 0 : 1));
    ASSERT_TRUE(CanvasFont::cached(key));
    EXPECT_EQ(*CanvasFont::cached(key), first);

    // A stored font is what later users get, without a new search.
    const CanvasFont::Key stored{QStringLiteral("zuvo-test-family"), true, false};
    // A regular Open Sans under a bold key of an unknown family is a font no search would give, so
    // getting it back proves that the stored one was used. The entry stays in the cache after the
    // test, hence a name that no board font has.
    QFont marker("Open Sans");
    marker.setPointSizeF(12);
    CanvasFont::store(stored, marker);
    EXPECT_EQ(CanvasFont::baseFont(stored), marker);
}

namespace {

// The families of the faces that draw `text` in `font`, and whether every
// character found a glyph.
struct Coverage {
    // One entry for each glyph run, in the order of the runs, so a family may appear more than
    // once.
    QStringList families;
    bool everyGlyph = true;
};

Coverage coverage(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    // Only one line is created, so it must be wide enough for the whole text; what did not fit
    // would go unchecked.
    layout.createLine().setLineWidth(10000);
    layout.endLayout();
    Coverage result;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        result.families.append(run.rawFont().familyName());
        // Glyph 0 is the one a font shows for a character it lacks, usually an empty box.
        for (const quint32 glyph : run.glyphIndexes())
            if (glyph == 0)
                result.everyGlyph = false;
    }
    return result;
}

} // namespace

TEST(CanvasFonts, EmojiAndCJKTextFallBackToFacesThatHoldThem)
{
    // Every Miro font falls back to the emoji and CJK faces for characters
    // it lacks, so no script of a board is drawn as empty boxes.
    for (const std::optional<QString>& family :
         {std::optional<QString>{}, std::optional<QString>(QStringLiteral("OpenSans"))}) {
        const QFont font = CanvasFont::baseFont({family, false, false});
        for (const QString& text : {QStringLiteral("漢字かな한글"), QStringLiteral("Done ✅ 😀🎉")}) {
            const Coverage drawn = coverage(font, text);
            EXPECT_TRUE(drawn.everyGlyph) << text.toStdString() << " in " << drawn.families.join(u',').toStdString();
        }
    }
    const Coverage cjk = coverage(CanvasFont::baseFont({std::nullopt, false, false}), QStringLiteral("漢字"));
    // Looks for a part of the name in the joined list, so a regional variant of the CJK face
    // passes, whichever run it draws.
    EXPECT_TRUE(cjk.families.join(u',').contains(QLatin1String("CJK"))) << cjk.families.join(u',').toStdString();
    const Coverage emoji = coverage(CanvasFont::baseFont({std::nullopt, false, false}), QStringLiteral("😀"));
    EXPECT_TRUE(emoji.families.join(u',').contains(QLatin1String("Emoji"))) << emoji.families.join(u',').toStdString();
}

namespace {

QImage drawnLabel(const StyledText& string)
{
    // Both strings compared get the same box, wrapping and truncation, so a difference in the
    // pictures can only come from their fonts.
    TextLayer label;
    label.bounds = QRectF(0, 0, 150, 40);
    label.setWrapped(true);
    label.setTruncationMode(TextLayer::Truncation::end);
    label.setString(string);
    QImage image(320, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The box of 150 × 40 becomes 255 × 68 pixels, which the image of 320 × 100 holds whole.
    painter.scale(1.7, 1.7); // glyphs drawn between pixels, as on a zoomed board
    label.drawContent(painter);
    return image;
}

} // namespace

TEST(CanvasFonts, LabelsOfPlainASCIIDrawAsWithTheScriptFallbacksWhichTheyLeaveOut)
{
    struct Case {
        const char* html;
        bool fallbacks; // kept where the string needs them
    };
    // The choice goes by the characters and not by what the font covers: é keeps the fallbacks
    // although Noto Sans has it, and so do a tab and a carriage return, which are ASCII but not
    // plain text. Bold, italic, underlined and struck-out runs do not bring them back.
    const Case cases[] = {
        {"<p>Plan the <strong>launch</strong> review, <em>then</em> the <u>sprint</u> and <s>risks</s> "
         "for next quarter's design (v2.1) ~ [ok]</p><p>Second paragraph</p>",
         false},
        {"<p>Caf\u00e9 au lait</p>", true},
        {"<p>Done \u2705 \U0001F600</p>", true},
        {"<p>\u6f22\u5b57 and words</p>", true},
        {"<p>a\tb</p>", true},
        {"a\r\nb", true},
    };
    const ItemLayer::Content content = test::contentOf(QStringLiteral("shape"), 200, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        const std::vector<TextRun> runs = RichText::runs(QString::fromUtf8(c.html));
        QString text;
        for (const TextRun& run : runs)
            text += run.text;
        // No limit on the length; it is spelled out only because the argument for the fallbacks
        // comes after it.
        const auto limit = std::numeric_limits<qsizetype>::max();
        const StyledText kept = attributedText(text, runs, false, content.style, 14);
        const StyledText asNeeded = attributedText(text, runs, false, content.style, 14, limit,
                                                   ScriptFallbacks::asNeeded);
        ASSERT_EQ(kept.text, asNeeded.text);
        // The loop reads both lists by the same index, so a difference in length has to end the
        // test here.
        ASSERT_EQ(kept.formats.size(), asNeeded.formats.size());
        for (qsizetype i = 0; i < kept.formats.size(); ++i) {
            const QStringList families = asNeeded.formats[i].format.font().families();
            EXPECT_GT(kept.formats[i].format.font().families().size(), 1); // an editor's text keeps them
            // The choice is made for the whole string: one character that needs the fallbacks
            // keeps them in each of its formats, also in those of plain words.
            EXPECT_EQ(families.size() > 1, c.fallbacks) << families.join(u',').toStdString();
            EXPECT_EQ(families.first(), kept.formats[i].format.font().families().first());
        }
        // Compared pixel by pixel without a tolerance: leaving the fallbacks out may not move or
        // change a single glyph.
        EXPECT_TRUE(drawnLabel(asNeeded) == drawnLabel(kept));
    }
}
