/*
 * Checks how payload bytes are taken out of clipboard HTML: the text between the opening and
 * closing markers is decoded as strict base64, and then a fixed shift is undone on each byte.
 * Hand-worked bytes fix the shift, and the fixture's encoder then shows that extraction reverses
 * it. A missing marker and bad base64 between two markers are told apart as different ImportError
 * values. The last test covers ImportError itself, on whose equality the others rely.
 */
#include "support/MiroClipboardFixture.h"

#include "core/Import/ImportError.h"
#include "core/Import/Payload/MiroPayload.h"

#include <gtest/gtest.h>

#include <optional>

using zuvo::extractMiroPayload;
using zuvo::ImportError;

namespace {

// The error extractMiroPayload throws for the HTML, or none.
std::optional<ImportError> extractionError(const QString& html)
{
    // The extracted bytes are dropped, as only the failure matters. Another exception type is not
    // caught and fails the test.
    try {
        extractMiroPayload(html);
    } catch (const ImportError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

TEST(MiroEnvelope, UndoesTheByteShift)
{
    // 65, 66, 67 ("ABC") is the block "QUJD".
    EXPECT_EQ(extractMiroPayload(QStringLiteral("x miro-data-v1)QUJD(/miro-data-v1 y")), QByteArray("\x06\x07\x08", 3));
    // The shift subtracts 59 and wraps within a byte: 0x3b gives 0, 0x0a is 10 - 59 + 256 = 207 or
    // 0xcf, and 0xff gives 196 or 0xc4. The explicit length is needed because a zero byte would
    // otherwise end the literal.
    const QByteArray edges("\x3b\x0a\x00\xff", 4);
    EXPECT_EQ(zuvo::shiftMiroPayloadBytes(edges), QByteArray("\x00\xcf\xc5\xc4", 4));
}

TEST(MiroEnvelope, RoundTripsEveryByteThroughTheFixture)
{
    // The envelope carries bytes, not text: these are not valid UTF-8 and include zero and the
    // values that wrap.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(extractMiroPayload(zuvo::test::miroClipboardHTML(all, QStringLiteral("<table></table>"))), all);
    const QByteArray utf8 = QStringLiteral(R"({"t":"Grüße ✓ 🎉"})").toUtf8();
    EXPECT_EQ(extractMiroPayload(zuvo::test::miroClipboardHTML(utf8)), utf8);
}

TEST(MiroEnvelope, UsesTheFirstBlockAndTheFirstClosingMarkerAfterIt)
{
    // A stray closing marker before the opening one does not count.
    const QString html = QStringLiteral(
        "(/miro-data-v1 miro-data-v1)QUJD(/miro-data-v1 miro-data-v1)QkND(/miro-data-v1");
    // The second block would give 7, 8, 8. Reading on to the last closing marker would pull marker
    // text into the base64 and fail.
    EXPECT_EQ(extractMiroPayload(html), QByteArray("\x06\x07\x08", 3));
}

TEST(MiroEnvelope, EmptyBlockGivesNoBytes)
{
    // Both markers are there, so an empty block is no error at this stage; decodeMiroPayload
    // refuses the empty bytes later.
    EXPECT_EQ(extractMiroPayload(QStringLiteral("miro-data-v1)(/miro-data-v1")), QByteArray());
}

TEST(MiroEnvelope, RejectsIncompleteAndMalformedBlocks)
{
    const ImportError missing = ImportError::missingPayload();
    const ImportError base64 = ImportError::invalidBase64();
    // The first five cases lack a marker in its exact spelling. The others have both and break
    // strict base64 with white space, missing or misplaced padding, data after padding, the
    // URL-safe letters or a non-ASCII letter.
    const struct {
        const char* html;
        ImportError expected;
    } cases[] = {
        {"", missing},
        {"<p>no block</p>", missing},
        {"miro-data-v1)QUJD", missing},
        {"QUJD(/miro-data-v1", missing},
        {"MIRO-DATA-V1)QUJD(/miro-data-v1", missing},
        {"miro-data-v1)QU\nJD(/miro-data-v1", base64},
        {"miro-data-v1)QUJD\n(/miro-data-v1", base64},
        {"miro-data-v1)QU JD(/miro-data-v1", base64},
        {"miro-data-v1) QUJD(/miro-data-v1", base64},
        {"miro-data-v1)QUJ(/miro-data-v1", base64},
        {"miro-data-v1)QQ(/miro-data-v1", base64},
        {"miro-data-v1)QQ=(/miro-data-v1", base64},
        {"miro-data-v1)Q===(/miro-data-v1", base64},
        {"miro-data-v1)QQ==QUJD(/miro-data-v1", base64},
        {"miro-data-v1)QU-D(/miro-data-v1", base64},
        {"miro-data-v1)QU_D(/miro-data-v1", base64},
        {"miro-data-v1)QUJ\xc3\xa9(/miro-data-v1", base64},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extractionError(QString::fromUtf8(c.html)), c.expected) << c.html;
    // Correct padding is accepted, so the cases above fail for its form and not its presence.
    EXPECT_EQ(extractionError(QStringLiteral("miro-data-v1)QQ==(/miro-data-v1")), std::nullopt);
}

TEST(MiroEnvelope, HugeUnterminatedOrGarbageBlocksFailWithoutHanging)
{
    // Without a closing marker the content is never judged, so the same garbage gives
    // missingPayload first and invalidBase64 once the marker follows.
    const QString garbage(4'000'000, QChar(u'*'));
    EXPECT_EQ(extractionError(QStringLiteral("miro-data-v1)") + garbage), ImportError::missingPayload());
    EXPECT_EQ(extractionError(QStringLiteral("miro-data-v1)") + garbage + QStringLiteral("(/miro-data-v1")),
              ImportError::invalidBase64());
    // Each character here could begin a closing marker, which makes a search that backtracks do
    // the most work.
    EXPECT_EQ(extractionError(QString(1'000'000, QChar(u'('))), ImportError::missingPayload());
}

TEST(ImportError, EqualityTextFormAndDescription)
{
    // Equality covers the version as well as the kind of error.
    EXPECT_EQ(ImportError::unsupportedVersion(3), ImportError::unsupportedVersion(3));
    EXPECT_NE(ImportError::unsupportedVersion(3), ImportError::unsupportedVersion(4));
    EXPECT_NE(ImportError::missingPayload(), ImportError::invalidJSON());
    EXPECT_EQ(ImportError::unsupportedVersion(3).version(), 3);

    // The plain form is the bare name, with the number in brackets for the version error alone.
    EXPECT_EQ(ImportError::unsupportedVersion(3).plainDescription(), QStringLiteral("unsupportedVersion(3)"));
    EXPECT_EQ(ImportError::unsupportedVersion(-7).plainDescription(), QStringLiteral("unsupportedVersion(-7)"));
    EXPECT_EQ(ImportError::missingPayload().plainDescription(), QStringLiteral("missingPayload"));
    EXPECT_EQ(ImportError::invalidBase64().plainDescription(), QStringLiteral("invalidBase64"));
    EXPECT_EQ(ImportError::invalidJSON().plainDescription(), QStringLiteral("invalidJSON"));

    // Only the version number is looked for, so the rest of this sentence may be reworded freely.
    EXPECT_TRUE(ImportError::unsupportedVersion(3).description().contains(QStringLiteral("version 3")));
    for (const ImportError& e :
         {ImportError::missingPayload(), ImportError::invalidBase64(), ImportError::invalidJSON()})
        EXPECT_FALSE(e.description().isEmpty());
    // Read through the base class, as a handler for zuvo::Error would see it. This text is
    // compared in full and must change together with the message.
    const zuvo::Error& base = ImportError::missingPayload();
    EXPECT_STREQ(base.what(), "No Miro data was found in the clipboard content.");
}
