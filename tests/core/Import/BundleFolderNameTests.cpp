/*
 * Checks how a board's title and id become the folder name "title-id.zuvo". Unsuitable characters
 * in either part turn into dashes, the title loses white space and dots at its ends, and the id
 * loses its equals signs. A name that is too long in UTF-8 bytes is then shortened without
 * splitting a visible character.
 */
#include "core/Import/Capture/CaptureImporter.h"

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

QString name(const QString& title, const QString& id) { return CaptureImporter::bundleFolderName(title, id); }

} // namespace

TEST(BundleFolderName, CleansTitleAndID)
{
    const struct {
        QString title;
        QString id;
        QString expected;
    } cases[] = {
        {"Q3 / Plan: final", "uXjVO=", "Q3 - Plan- final-uXjVO.zuvo"},
        {"...", "a:b", "Untitled-a-b.zuvo"},
        {"/", "x", "--x.zuvo"},
        {"a\nb", "id", "a-b-id.zuvo"},
        {"  .Board.  ", "x=y", "Board-xy.zuvo"},
        {"", "", "Untitled-.zuvo"},
        {"a\\b//c", "=p/q=", "a-b--c-p-q.zuvo"},
        {QString::fromUtf8("zero\u200Bwidth\u00A0"), "i", "zero-width-i.zuvo"}, // Cf splits, Zs trims
        {QString::fromUcs4(U"tag\U000E0001"), "i", "tag--i.zuvo"},              // a format character beyond the BMP
        {"\tTabbed", "i", "-Tabbed-i.zuvo"},                                    // a tab is a control character first
        {" . ", " id ", "Untitled- id .zuvo"},                                  // the id is not trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(name(c.title, c.id), c.expected) << c.title.toStdString();
}

TEST(BundleFolderName, TitlesDifferingOnlyInDroppedCharactersShareAName)
{
    const QString expected = name("Plan", "ab");
    for (const QString& title : {QStringLiteral("Plan."), QStringLiteral(" Plan "), QStringLiteral("..Plan\u3000")})
        EXPECT_EQ(name(title, "ab"), expected) << title.toStdString();
    // Dropped equals signs make ids collide too, but a colon becomes a dash and keeps "a:b" apart
    // from "ab".
    EXPECT_EQ(name("Plan", "a=b="), expected);
    EXPECT_NE(name("Plan", "a:b"), expected);
}

TEST(BundleFolderName, LongNamesAreCutOnCharacterBoundaries)
{
    // A thumb with a skin tone: two scalars, one character, eight bytes.
    const QString thumb = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
    struct Case {
        const char* label;
        QString title;
        QString id;
    };
    const Case cases[] = {
        {"long ASCII title", QString(300, QLatin1Char('x')), "uXjVlong="},
        {"long title of joined emoji", thumb.repeated(40), "uXjVthumb="},
        {"long title of accents", QString::fromUtf8("e\xCC\x81").repeated(120), "id"},
        {"long id", "Short", QString(300, QLatin1Char('i'))},
        {"both long", QString(300, QLatin1Char('t')), QString(300, QLatin1Char('i'))},
    };
    for (const Case& c : cases) {
        const QString result = name(c.title, c.id);
        EXPECT_LE(result.toUtf8().size(), CaptureImporter::maxFolderNameBytes) << c.label;
        // The name must also use the room it has. The slack allows for a whole character that no
        // longer fitted, such as an eight-byte thumb.
        EXPECT_GE(result.toUtf8().size(), CaptureImporter::maxFolderNameBytes - 20) << c.label;
        EXPECT_TRUE(result.endsWith(QLatin1String(".zuvo"))) << c.label;
        // A cut keeps a prefix of whole characters of each part.
        const qsizetype dash = result.lastIndexOf(QLatin1Char('-'));
        const QString titlePart = result.left(dash);
        const QString idPart = result.mid(dash + 1).chopped(5);
        EXPECT_TRUE(c.title.startsWith(titlePart)) << c.label;
        EXPECT_TRUE(QString(c.id).remove(QLatin1Char('=')).startsWith(idPart)) << c.label;
        EXPECT_FALSE(titlePart.isEmpty()) << c.label;
        EXPECT_FALSE(idPart.isEmpty()) << c.label;
    }
    // Whole emoji sequences only, and the id survives whole.
    const QString emoji = name(thumb.repeated(40), "uXjVthumb=");
    EXPECT_TRUE(emoji.endsWith(QLatin1String("-uXjVthumb.zuvo")));
    const QString title = emoji.chopped(QStringLiteral("-uXjVthumb.zuvo").size());
    // Sizes count UTF-16 units: one thumb is four, so a remainder would mean a split sequence.
    EXPECT_EQ(title.size() % thumb.size(), 0);
    EXPECT_EQ(title, thumb.repeated(title.size() / thumb.size()));
    // Accents stay on their letters.
    const QString accents = name(QString::fromUtf8("e\xCC\x81").repeated(120), "id");
    // The 8 units removed are "-id.zuvo".
    EXPECT_TRUE(accents.chopped(8).endsWith(QString::fromUtf8("e\xCC\x81"))) << accents.toStdString();
    // A short id is never cut.
    EXPECT_TRUE(name(QString(300, QLatin1Char('x')), "uXjVlong=").endsWith(QLatin1String("-uXjVlong.zuvo")));
}
