/*
 * Checks that CSV text is read into rows of strings without ever being rejected in these cases.
 * Quotes, line ends and the byte order mark are interpreted; other text, white space included, is
 * kept as it stands.
 */
#include "core/Import/Tables/CSVReader.h"

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

struct CSVCase {
    const char* name;
    QString text;
    CSVTable rows;
};

} // namespace

TEST(CSVReader, ReadsFieldsRowsAndQuotes)
{
    // A quote opens a quoted field only at the field's start, and text after the closing quote is
    // appended to it. An unterminated quote runs to the end of the text. A line holding just two
    // quotes counts as empty and adds no row, while two commas make three empty fields.
    const std::vector<CSVCase> cases = {
        {"plain rows", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"quoted comma", "a,\"b,c\",d", {{"a", "b,c", "d"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\"", {{"say \"hi\""}}},
        {"line feed inside quotes", "\"one\ntwo\",x\ny", {{"one\ntwo", "x"}, {"y"}}},
        {"quote inside unquoted field", "ab\"c\"", {{"ab\"c\""}}},
        {"text after closing quote", "\"ab\"cd", {{"abcd"}}},
        {"empty line adds no row", "a\n\nb\n", {{"a"}, {"b"}}},
        {"two commas", ",,\n", {{"", "", ""}}},
        {"only two quotes", "\"\"\nx", {{"x"}}},
        {"lone carriage return stays", "a\rb,c\n", {{"a\rb", "c"}}},
        {"no final line feed", "a,b", {{"a", "b"}}},
        {"unterminated quote", "a,\"open\nstill", {{"a", "open\nstill"}}},
        {"white space kept", " a , b ", {{" a ", " b "}}},
        {"ragged rows", "a,b,c\nd\ne,f", {{"a", "b", "c"}, {"d"}, {"e", "f"}}},
        {"non-BMP text",
         QString::fromUtf8("\xF0\x9F\x98\x80,\"\xF0\x9F\x98\x80\"\"\""),
         {{QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xF0\x9F\x98\x80\"")}}},
        {"empty text", "", {}},
    };
    for (const CSVCase& c : cases)
        EXPECT_EQ(parseCSV(c.text), c.rows) << c.name;
}

TEST(CSVReader, ByteOrderMarkAndCRLFReadLikePlainText)
{
    const QString plain = QStringLiteral("Title,Status\n\"a\nb\",Done\nc,\"x,y\"\n");
    QString windows = plain;
    // This also changes the line feed inside the quoted field, so CRLF must become a line feed
    // there as well.
    windows.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    EXPECT_EQ(parseCSV(QChar(0xFEFF) + windows), parseCSV(plain));
    // Only one mark is dropped; a second one is text.
    EXPECT_EQ(parseCSV(QString(2, QChar(0xFEFF)) + "a"), (CSVTable{{QString(QChar(0xFEFF)) + "a"}}));
}
