/*
 * Pins down the text form of a set of board ids: upper-case UUIDs without braces, sorted, with a
 * line feed between them and none at the end. Decoding accepts several texts and merges them into
 * one set. It tolerates lower case, blank lines and repeated ids, but drops an entry with any
 * other deviation and keeps its valid neighbours.
 */
#include "core/LibraryWindow/BoardIDPayload.h"

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

// The three ids ascend in text order by their first characters 0, 5 and C, so the expected output
// can be written as A, B, C.
const QString A = QStringLiteral("0E8B5C1A-1111-4A2B-8C3D-000000000001");
const QString B = QStringLiteral("5F3A9D2C-2222-4A2B-8C3D-000000000002");
const QString C = QStringLiteral("C0FFEE00-3333-4A2B-8C3D-000000000003");

QUuid id(const QString& text) { return QUuid::fromString(text); }
QSet<QUuid> set(std::initializer_list<QString> texts)
{
    QSet<QUuid> ids;
    for (const QString& t : texts)
        ids.insert(id(t));
    return ids;
}

} // namespace

TEST(BoardIDPayload, EncodesSortedUpperCaseOnePerLine)
{
    EXPECT_EQ(encodeBoardIDPayload(set({C, A, B})), A + "\n" + B + "\n" + C);
    // A QSet has no order of its own, so equal sets must give equal text however they were filled.
    EXPECT_EQ(encodeBoardIDPayload(set({B, A})), encodeBoardIDPayload(set({A, B})));
    EXPECT_EQ(encodeBoardIDPayload(set({A})), A);
    EXPECT_EQ(encodeBoardIDPayload({}), QString());
    // QUuid prints lower case: the payload must not.
    const QUuid random = QUuid::createUuid();
    EXPECT_EQ(encodeBoardIDPayload({random}), random.toString(QUuid::WithoutBraces).toUpper());
}

TEST(BoardIDPayload, Decodes)
{
    const QString word = QStringLiteral("notanid");
    // Padding is not trimmed, so one extra space or tab makes an id invalid. The carriage return
    // cases are the least obvious: A, CR LF, B gives nothing, not even B, so the line feed of such
    // a pair does not count as a separator.
    const struct {
        const char* name;
        QStringList texts;
        QSet<QUuid> expected;
    } cases[] = {
        {"two lines", {A + "\n" + B}, set({A, B})},
        {"blank lines and a final line feed", {A + "\n\n" + B + "\n"}, set({A, B})},
        {"leading line feeds", {"\n\n" + A}, set({A})},
        {"a word among ids", {A + "\n" + word}, set({A})},
        {"space before", {" " + A}, {}},
        {"space after", {A + " "}, {}},
        {"lower case", {A.toLower()}, set({A})},
        {"braces", {"{" + A + "}"}, {}},
        {"a partial id", {A.left(35)}, {}},
        {"an id with one more digit", {A + "0"}, {}},
        {"no hyphens", {QString(A).remove(u'-')}, {}},
        {"nil id", {QStringLiteral("00000000-0000-0000-0000-000000000000")}, {}},
        {"carriage return joins neighbours", {A + "\r\n" + B}, {}},
        {"carriage return at the end", {A + "\r\n"}, {}},
        {"a lone carriage return is no separator", {A + "\r" + B}, {}},
        {"several texts", {A, A + "\n" + B}, set({A, B})},
        {"duplicates collapse", {A + "\n" + A.toLower()}, set({A})},
        {"empty", {QString()}, {}},
        {"no texts", {}, {}},
        {"tab padded", {A + "\t"}, {}},
        {"id followed by a second id on one line", {A + B}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeBoardIDPayload(c.texts), c.expected) << c.name;
}

TEST(BoardIDPayload, DecodingTheEncodingGivesTheSetBack)
{
    // No ids and a single id are the cases without any separator. Forty random ids exercise
    // sorting and splitting.
    for (int n : {0, 1, 3, 40}) {
        QSet<QUuid> ids;
        for (int i = 0; i < n; ++i)
            ids.insert(QUuid::createUuid());
        EXPECT_EQ(decodeBoardIDPayload({encodeBoardIDPayload(ids)}), ids) << n;
    }
}
