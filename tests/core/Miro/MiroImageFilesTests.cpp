/*
 * Covers the small pure functions between a Miro board's image ids and the files saved for them.
 * The metadata URL is built from the ids, the answer is parsed into records keyed by id, and a
 * record yields the picture's address and extension, from which the file name follows. Further
 * tests settle which bytes count as an image, which ids and existing files are accepted, which
 * pages belong to the app and which cookies form the request header. No network is used; the
 * inputs are literals.
 */
#include "support/MalformedJSON.h"
#include "core/Miro/Transport/MiroCookie.h"
#include "core/Miro/Assets/MiroImageBytes.h"
#include "core/Miro/Assets/MiroImageFiles.h"
#include "DownloaderTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace zuvo;
using namespace zuvo::test;

namespace {

const MiroService service{QStringLiteral("miro.example"), 443};

TEST(MiroMetadataURL, EncodesTheBoardSegmentAndEveryIdFully)
{
    // The "=", "/", "&" and "#" inside the values must be escaped: left bare, "a&ids=evil" would
    // read as two ids and "#z" would be cut off as a fragment.
    const auto url = miroMetadataURL(service, "uXjV=a/b", {"1", "a&ids=evil", "x y#z"});
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toEncoded(), "https://miro.example/api/v1/boards/uXjV%3Da%2Fb/resources/batch/meta"
                                "?ids=1&ids=a%26ids%3Devil&ids=x%20y%23z");
    // A port other than 443 shows in the address; 443 is the https default and is left out above.
    const auto port = miroMetadataURL(MiroService{"localhost", 8443}, "b", {"a"});
    ASSERT_TRUE(port);
    EXPECT_EQ(port->toEncoded(), "https://localhost:8443/api/v1/boards/b/resources/batch/meta?ids=a");
    // Dot segments hold nothing to percent-encode and would be resolved away as path steps, so
    // such a board id gives no URL.
    EXPECT_FALSE(miroMetadataURL(service, "..", {"a"}));
    EXPECT_FALSE(miroMetadataURL(service, ".", {"a"}));
}

TEST(MiroMetadata, ReadsRecordsByTextOrWholeNumberId)
{
    // Number ids are cut toward zero and become text: 12.0 is "12" and -3.7 is "-3". A later
    // record with the same id wins, so "x" ends with v 2 and the text id "12" replaces the number
    // 12. Entries with no id, a boolean id, a number too large for an integer, or that are no
    // object are skipped, which leaves three.
    const MiroMetadata parsed = parseMiroMetadata(
        R"({"data":[{"id":12.0,"v":1},{"id":-3.7},{"id":"x","v":1},{"v":"no id"},{"id":true},
                   {"id":1e300},{"id":"x","v":2},5,{"id":"12","v":3}]})");
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_TRUE(parsed.count("-3"));
    EXPECT_EQ(parsed.at("x").member("v")->asNumber(), 2.0);
    EXPECT_EQ(parsed.at("12").member("v")->asNumber(), 3.0);
    for (const char* body : {"[]", R"({"data":{}})", "not json", "", R"({"data":"x"})"})
        EXPECT_TRUE(parseMiroMetadata(body).empty()) << body;
}

TEST(MiroMetadata, BodiesThatAreNotJSONGiveNoRecords)
{
    const QByteArray before = R"({"data":[{"id":"a","v":"x")";
    const QByteArray after = R"(},{"id":"b"}]})";
    // Joined without a fault the halves give two records, so an empty result below is due to the
    // fault alone.
    ASSERT_EQ(parseMiroMetadata(before + after).size(), 2u);
    // A body broken anywhere gives no records, not even those that could be read ahead of the
    // break.
    for (const auto& [fault, body] : test::malformedVariants(before, after))
        EXPECT_TRUE(parseMiroMetadata(body).empty()) << fault;
}

TEST(MiroMetadata, OriginalURLAndExtensionOfARecord)
{
    const MiroMetadata parsed = parseMiroMetadata(
        R"({"data":[{"id":"ok","files":{"original":"https://img.example/a.png"},"meta":{"extension":"PNG"}},
                   {"id":"noOriginal","files":{"thumb":"https://img.example/t.png"}},
                   {"id":"number","files":{"original":5},"meta":{"extension":7}},
                   {"id":"relative","files":{"original":"/a.png"}}]})");
    EXPECT_EQ(miroOriginalURL(&parsed.at("ok")), QUrl("https://img.example/a.png"));
    EXPECT_EQ(miroRecordExtension(&parsed.at("ok")), QString("PNG"));
    EXPECT_FALSE(miroOriginalURL(&parsed.at("noOriginal")));
    // Values of the wrong JSON type count as absent, and so does an address that is not absolute.
    EXPECT_FALSE(miroOriginalURL(&parsed.at("number")));
    EXPECT_FALSE(miroRecordExtension(&parsed.at("number")));
    EXPECT_FALSE(miroOriginalURL(&parsed.at("relative")));
    // A null record is allowed, so a lookup that found nothing can be passed straight on.
    EXPECT_FALSE(miroOriginalURL(nullptr));
}

TEST(MiroImageFileName, ExtensionFromRecordElseContentType)
{
    struct Case {
        std::optional<QString> extension;
        std::optional<QString> contentType;
        QString name;
    };
    // The extension is stripped to letters and digits, lowercased and cut to five characters:
    // "tiff2x" becomes "tiff2", and "svg+xml" becomes "svgxml", then "svgxm". "jpeg" is written
    // "jpg". If nothing is left of the record's extension the content type's subtype is tried, and
    // after that "bin".
    const Case cases[] = {
        {"PNG", "image/jpeg", "r.png"},
        {".jpeg", std::nullopt, "r.jpg"},
        {"tiff2x", std::nullopt, "r.tiff2"},
        {std::nullopt, "image/svg+xml", "r.svgxm"},
        {std::nullopt, "image/jpeg; charset=x", "r.jpg"},
        {"", "image/gif", "r.gif"},
        {std::nullopt, std::nullopt, "r.bin"},
        {"...", "/", "r.bin"},
        {"part", "image/png", "r.bin"}, // the suffix of an unfinished download
        {std::nullopt, "image/PART", "r.bin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(miroImageFileName("r", c.extension, c.contentType), c.name) << c.name.toStdString();
}

TEST(MiroImageFiles, PlainIdsAndExistingFiles)
{
    for (const char* id : {"a", "3458764517", "A_b-9", "x"})
        EXPECT_TRUE(isPlainResourceID(id)) << id;
    // An id becomes part of a file name, so separators, dots and non-ASCII letters are refused;
    // 128 characters is the longest accepted.
    for (const QString& id : {QString(), QString("."), QString(".."), QString("a/b"), QString("a.b"), QString("é"),
                              QString(129, 'a'), QString("a\\b")})
        EXPECT_FALSE(isPlainResourceID(id)) << id.toStdString();
    EXPECT_TRUE(isPlainResourceID(QString(128, 'a')));

    TempDir dir;
    for (const char* name : {"a.png", "b.part", "c.png.part", "d", ".hidden"})
        dir.write(name, "x");
    // The id is the name without its extension. A leading dot does not start an extension, so
    // ".hidden" stays whole, and names ending in .part are left out even behind ".png".
    EXPECT_EQ(existingMiroImageIDs(dir.path()), (std::set<QString>{"a", "d", ".hidden"}));
    EXPECT_TRUE(existingMiroImageIDs(dir.file("missing")).empty());
}

TEST(MiroImageBytes, AnImageTypeOrImageBytesMakeAnImageButNeverAPageOrNothing)
{
    // Formats Qt may not decode are images by their type alone.
    const QByteArray heic("\0\0\0\x18"
                          "ftypheic",
                          12);
    // The sample's length is given as 12 because it starts with zero bytes, where a plain C string
    // would end. Letter case and parameters after ";" do not matter in the type.
    for (const char* type : {"image/heic", "IMAGE/AVIF", "image/x-unknown; q=1"})
        EXPECT_TRUE(isImageData(heic, QString(type))) << type;
    // The same bytes under a general type fail, which shows that the type alone carried the cases
    // above.
    EXPECT_FALSE(isImageData(heic, QString("application/octet-stream")));
    // A body that opens as HTML is refused even when labelled an image, also behind white space or
    // a comment and in either letter case.
    for (const char* page : {"<!DOCTYPE html><p>denied</p>", "\n  <html lang=en>x</html>", "<!-- x --><HEAD></HEAD>"})
        EXPECT_FALSE(isImageData(page, QString("image/png"))) << page;
    EXPECT_FALSE(isImageData("", QString("image/png")));

    // Without a content type the bytes must show the image themselves.
    EXPECT_TRUE(isImageData(pngBytes()));
    EXPECT_TRUE(isImageData(R"(<?xml version="1.0"?><!-- c --><svg xmlns="http://www.w3.org/2000/svg"/>)"));
    EXPECT_FALSE(isImageData("<!DOCTYPE html><html></html>"));
    EXPECT_FALSE(isImageData(""));
    EXPECT_FALSE(isImageData("{\"error\":\"denied\"}"));
    // The response applies the same rules to its own body and type.
    MiroResponse labelled{200, "<html>nope</html>", QString("IMAGE/PNG"), 17};
    EXPECT_FALSE(labelled.isImage());
    MiroResponse octet{200, pngBytes(), QString("application/octet-stream"), 0};
    EXPECT_TRUE(octet.isImage());
}

TEST(MiroAppURL, OnlyAppPagesOfTheServiceHost)
{
    for (const char* url :
         {"https://miro.example/app", "https://MIRO.example/app/board/x/", "https://miro.example/app/"})
        EXPECT_TRUE(isMiroAppURL(service, QUrl(url))) << url;
    // The host ignores letter case but the path does not. "/apps" merely shares a prefix with
    // "/app", and a relative address has no host to match.
    for (const char* url : {"https://miro.example/apps", "https://miro.example/App", "https://miro.example/login/",
                            "https://sub.miro.example/app", "https://other.example/app", "/app"})
        EXPECT_FALSE(isMiroAppURL(service, QUrl(url))) << url;
}

TEST(MiroCookieHeader, KeepsLiveCookiesOfTheHostInStoreOrder)
{
    // Handed to the function as the present moment, so the expiries below are measured against one
    // fixed instant.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const std::vector<MiroCookie> cookies{
        {"a", "1", "miro.example", std::nullopt, "/"},           {"other", "x", "other.example", std::nullopt, "/"},
        {"b", "2 \"q\"=", ".miro.example", now.addDays(1), "/"}, {"sub", "x", "sub.miro.example", std::nullopt, "/"},
        {"dots", "x", "..miro.example", std::nullopt, "/"},      {"old", "x", "miro.example", now.addSecs(-1), "/"},
        {"a", "3", ".miro.example", std::nullopt, "/"},
    };
    // One leading dot on the domain still means this host; two dots, a subdomain or an expiry a
    // second ago drop the cookie. Both cookies named "a" are kept, in list order, and values are
    // written as they are, quotes included.
    EXPECT_EQ(miroCookieHeader(cookies, "miro.example", now), QString("a=1; b=2 \"q\"=; a=3"));
    EXPECT_EQ(miroCookieHeader({}, "miro.example", now), std::nullopt);
    // Nothing left after filtering gives no header at all, not an empty one.
    EXPECT_EQ(miroCookieHeader({cookies[1], cookies[3]}, "miro.example", now), std::nullopt);
}

} // namespace
