// Texts as accessible names: short ones whole, long ones cut where a reader
// can follow, with the rest in the description.
#include "core/Model/RichText/AccessibleName.h"

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

const QChar ellipsis(0x2026);
constexpr qsizetype limit = AccessibleName::readableLength;

} // namespace

TEST(AccessibleName, ShortTextsAreNamesWhole)
{
    for (const QString& text : {QString(), QStringLiteral("Buy milk"), QString(limit, u'x')}) {
        const AccessibleName read = AccessibleName::of(text);
        EXPECT_EQ(read.name, text);
        EXPECT_TRUE(read.description.isEmpty());
    }
}

TEST(AccessibleName, ALongTextGivesItsBeginningAndTheRestAsTheDescription)
{
    const QString word = QStringLiteral("abcdefghij").repeated(30000); // 300,000 letters, no space
    const QString prose = QStringLiteral("plan the launches ").repeated(100);
    const QString flags = QString(limit - 1, u'x') + QString::fromUtf8("\U0001F1E9\U0001F1EA and more");
    const QString accents = QString(limit - 1, u'x') + QString::fromUtf8("e\u0301\u0302 and more");
    const struct {
        QString text;
        QString name;
        QString description;
    } cases[] = {
        {word, word.left(limit) + ellipsis, word.mid(limit)},
        // At the last space within the length: "… plan the launches…"
        {prose, prose.left(197) + ellipsis, prose.mid(198).trimmed()},
        // Never inside a flag or a letter with its marks.
        {flags, QString(limit - 1, u'x') + ellipsis, QString::fromUtf8("\U0001F1E9\U0001F1EA and more")},
        {accents, QString(limit - 1, u'x') + ellipsis, QString::fromUtf8("e\u0301\u0302 and more")},
    };
    for (const auto& c : cases) {
        const AccessibleName read = AccessibleName::of(c.text);
        EXPECT_EQ(read.name, c.name);
        EXPECT_LE(read.name.size(), limit + 1);
        EXPECT_EQ(read.description, c.description);
    }
}

TEST(AccessibleName, OneCharacterLongerThanANameIsCutBetweenCodePoints)
{
    const QString marks = QStringLiteral("e") + QString(2 * limit, QChar(0x0301));
    const AccessibleName read = AccessibleName::of(marks);
    EXPECT_EQ(read.name, marks.left(limit) + ellipsis);
    EXPECT_EQ(read.description, marks.mid(limit));
}
