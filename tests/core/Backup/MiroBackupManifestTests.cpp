/*
 * Checks the backup's records from the single date text up to the saved files: date parsing,
 * README lines, the manifest's JSON form, and the ledger that stamps, saves and then reports each
 * record. Small builders make board summaries and one filled-in record, which the tests encode,
 * save and read back. Decoding has to end in a manifest or a DecodingError, whatever the bytes.
 * Save failures are provoked by putting a folder where manifest.json belongs.
 */
#include "support/MalformedJSON.h"
#include "core/Backup/Manifest/BackupDate.h"
#include "core/Backup/Run/BackupLedger.h"
#include "core/Backup/Manifest/MiroBackupManifest.h"
#include "core/Model/Files/AtomicFile.h"
#include "core/Model/JSON/CodingError.h"
#include "core/Model/Files/FileError.h"
#include "core/Model/JSON/JSONReader.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace zuvo;

namespace {

// Dereferences the parsed date without a check, so pass only texts that parseBackupDate accepts.
QDateTime at(const char* text) { return *parseBackupDate(QString::fromLatin1(text)); }

// The space ID is derived from the space name, as in "sp-Ops" for "Ops"; without a space both stay
// unset.
MiroBoardSummary summary(QString id, QString title, QString team, std::optional<QString> space,
                         std::optional<QString> modified = std::nullopt)
{
    MiroBoardSummary s;
    s.id = std::move(id);
    s.title = std::move(title);
    s.teamName = std::move(team);
    s.spaceName = space;
    if (space)
        s.spaceID = QStringLiteral("sp-") + *space;
    s.lastModifiedAt = std::move(modified);
    return s;
}

// A record with every part that a README line can show. The counts agree with each other (10
// stickers and 2 images make 12 items), and the path has "Road-map" where the space name has a
// slash.
MiroBackupRecord sampleRecord()
{
    MiroBackupRecord r = MiroBackupRecord::pendingRecord(
        summary("b1", "Plan", "Acme", QStringLiteral("Road/map"), QStringLiteral("2026-03-04T10:00:00Z")));
    r.board.ownerName = QStringLiteral("Ada");
    r.status = MiroBackupStatus::incomplete;
    r.path = QStringLiteral("Acme/Road-map/Plan-b1.zuvo");
    r.itemCount = 12;
    r.countsByKind = {{QStringLiteral("sticker"), 10}, {QStringLiteral("image"), 2}};
    r.missingImages = {QStringLiteral("r1"), QStringLiteral("r2")};
    r.error = QStringLiteral("HTTP 404");
    return r;
}

} // namespace

TEST(BackupDate, WritesWholeSecondsInUTCAndReadsOnlyThatForm)
{
    // The 450 milliseconds are cut off in the text, not rounded.
    const QDateTime date(QDate(2026, 12, 19), QTime(5, 30, 7, 450), QTimeZone::utc());
    EXPECT_EQ(backupDateText(date), QStringLiteral("2026-12-19T05:30:07Z"));
    // An offset is accepted on reading: 06:30:07 at +01:00 is the same instant as 05:30:07Z.
    EXPECT_EQ(parseBackupDate("2026-12-19T06:30:07+01:00"), parseBackupDate("2026-12-19T05:30:07Z"));
    // Fractions are refused even when they are zero, as are a space in place of the T, a missing
    // zone, dates that do not exist such as 30 February, hour 25 and an offset of 24 hours.
    for (const char* bad :
         {"2026-12-19T05:30:07.5Z", "2026-12-19T05:30:07.000Z", "2026-12-19 05:30:07Z", "2026-12-19T05:30:07",
          "2026-13-19T05:30:07Z", "2026-02-30T05:30:07Z", "", "Z", "2026-12-19T25:30:07Z", "2026-12-19T05:30:07+24:00"})
        EXPECT_FALSE(parseBackupDate(QString::fromLatin1(bad))) << bad;
}

TEST(MiroBackupRecord, ReadmeLineAddsOnlyThePartsPresentInOrder)
{
    struct Case {
        MiroBackupRecord record;
        const char* line;
    };
    MiroBackupRecord bare = MiroBackupRecord::pendingRecord(summary("b2", "Bare", "T", std::nullopt));
    MiroBackupRecord one = bare;
    // The word "items" stays plural for 1. A modified text shorter than a full date is shown
    // whole, while the sample's timestamp is cut to its first ten characters.
    one.itemCount = 1;
    one.board.lastModifiedAt = QStringLiteral("2026-3");
    MiroBackupRecord hostile = bare;
    // Each control character becomes one space, so "\r\t" leaves two; a raw line break would split
    // the list entry. The asterisks pass through unescaped.
    hostile.board.title = QStringLiteral("Two\nlines\r\t**");
    hostile.error = QStringLiteral("bad\nthing");
    const Case cases[] = {
        {bare, "- **Bare**: pending"},
        {one, "- **Bare**: pending, 1 items, modified 2026-3"},
        {sampleRecord(), "- **Plan**: incomplete, 12 items, 2 images missing, modified 2026-03-04, owner Ada, "
                         "HTTP 404, `Acme/Road-map/Plan-b1.zuvo`"},
        {hostile, "- **Two lines  ****: pending, bad thing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.record.readmeLine(), QString::fromUtf8(c.line));
}

TEST(MiroBackupManifest, UpsertReplacesTheFirstOfAnIdInPlace)
{
    MiroBackupManifest m;
    MiroBackupRecord a = MiroBackupRecord::pendingRecord(summary("a", "A", "T", std::nullopt));
    MiroBackupRecord b = MiroBackupRecord::pendingRecord(summary("b", "B", "T", std::nullopt));
    // The ID "a" is there twice, to show that upsert changes the first match and leaves the later
    // one alone.
    m.records = {a, b, a};
    MiroBackupRecord done = a;
    done.status = MiroBackupStatus::done;
    m.upsert(done);
    ASSERT_EQ(m.records.size(), 3u);
    EXPECT_EQ(m.records[0], done);
    EXPECT_EQ(m.records[2], a);
    MiroBackupRecord c = MiroBackupRecord::pendingRecord(summary("c", "C", "T", std::nullopt));
    // An ID not yet in the list is appended.
    m.upsert(c);
    EXPECT_EQ(m.records.back(), c);
    EXPECT_EQ(*m.record("a"), done);
    EXPECT_EQ(m.record("zzz"), nullptr);
}

TEST(MiroBackupManifest, ReadmeGroupsByTeamAndSpaceAndShowsADuplicateOnce)
{
    MiroBackupManifest m;
    m.updatedAt = at("2026-12-19T05:30:00Z");
    EXPECT_EQ(m.readme(), QStringLiteral("# Zuvo backup of Miro\n\nUpdated 2026-12-19T05:30:00Z\n\n"
                                         "0 of 0 boards saved completely.\n"));
    MiroBackupRecord older = MiroBackupRecord::pendingRecord(summary("o", "Older", "Acme", std::nullopt, "2026-01-01"));
    older.status = MiroBackupStatus::done;
    MiroBackupRecord newer = MiroBackupRecord::pendingRecord(
        summary("n", "Newer", "Beta", QStringLiteral("Ops"), "2026-06-01"));
    // The same ID as the first record but a different status: the list shows the first, "done",
    // and drops this one.
    MiroBackupRecord again = older;
    again.status = MiroBackupStatus::failed;
    m.records = {older, newer, again};
    // The total still counts all three records, hence "1 of 3" above two listed boards. Beta comes
    // before Acme although it was added later and sorts later by name, in line with its newer
    // modification date.
    EXPECT_EQ(m.readme(), QStringLiteral("# Zuvo backup of Miro\n\nUpdated 2026-12-19T05:30:00Z\n\n"
                                         "1 of 3 boards saved completely.\n"
                                         "\n## Beta / Ops\n\n- **Newer**: pending, modified 2026-06-01\n"
                                         "\n## Acme / No space\n\n- **Older**: done, modified 2026-01-01\n"));
}

TEST(MiroBackupManifest, EncodesSortedWithPlainSlashesAndReadsBack)
{
    MiroBackupManifest m;
    m.updatedAt = at("2026-12-19T05:30:00Z");
    MiroBackupRecord slashy = sampleRecord();
    slashy.error = QStringLiteral("a\\/b"); // a backslash before a slash stays escaped
    m.records = {sampleRecord(), MiroBackupRecord::pendingRecord(summary("b2", "Bare", "T", std::nullopt)), slashy};
    const QByteArray json = m.encoded();
    EXPECT_TRUE(json.contains(R"("path" : "Acme/Road-map/Plan-b1.zuvo")")) << json.constData();
    EXPECT_FALSE(json.contains("\\/b1")) << json.constData();
    EXPECT_TRUE(json.contains(R"("error" : "a\\/b")")) << json.constData();
    // Sorted keys give the same manifest the same bytes; "records" comes before "updatedAt".
    EXPECT_LT(json.indexOf("\"records\""), json.indexOf("\"updatedAt\""));
    EXPECT_EQ(MiroBackupManifest::decode(json), m);
    // The absent optionals are left out, not written as null.
    const JSONValue parsed = parseJSON(json);
    // Index 1 is the pending record without path or error, so it shows what happens to unset
    // fields.
    const JSONObject& bare = *parsed.member("records")->asArray()->values()[1].asObject();
    EXPECT_FALSE(bare.contains("path"));
    EXPECT_FALSE(bare.contains("error"));
}

TEST(MiroBackupManifest, DecodingRefusesMalformedManifestsWithoutCrashing)
{
    const QByteArray board = R"({"id":"b","title":"T","teamName":"X","isMine":false})";
    // The date is passed as raw JSON with its own quotes, so that a case can put a number there.
    const auto manifest = [&](const QByteArray& record, const QByteArray& date = "\"2026-12-19T05:30:00Z\"") {
        return "{\"updatedAt\":" + date + ",\"records\":[" + record + "]}";
    };
    // Extra text goes after a complete set of keys, so a key such as itemCount given there appears
    // twice in the record.
    const auto record = [&](const QByteArray& status, const QByteArray& extra = {}) {
        return "{\"board\":" + board + ",\"status\":\"" + status
               + "\",\"itemCount\":0,\"countsByKind\":{},"
                 "\"missingImages\":[]"
               + extra + "}";
    };
    // Shows that the two helpers build a valid manifest, so that a refusal below comes from what
    // the case changes.
    EXPECT_NO_THROW(MiroBackupManifest::decode(manifest(record("done"))));
    // The cases go from the inside out: unknown or wrongly cased status, dates in another form,
    // fields of the wrong type, missing fields, a wrong top-level value, and finally bytes that
    // are not JSON at all. The last one nests 600 arrays, which has to end in an error and not in
    // an exhausted stack.
    const QByteArray bad[] = {
        manifest(record("finished")),
        manifest(record("Done")),
        manifest(record("done"), "\"2026-12-19T05:30:00.123Z\""),
        manifest(record("done"), "1766122200"),
        manifest(record("done", ",\"path\":7")),
        manifest(record("done", ",\"itemCount\":1.5")),
        manifest(record("done", ",\"itemCount\":1e300")),
        manifest(record("done", ",\"missingImages\":[1]")),
        manifest(record("done", ",\"countsByKind\":{\"x\":\"1\"}")),
        manifest(R"({"status":"done","itemCount":0,"countsByKind":{},"missingImages":[]})"),
        manifest("{\"board\":" + board + ",\"status\":\"done\",\"countsByKind\":{},\"missingImages\":[]}"),
        manifest("[]"),
        "{\"records\":[]}",
        "{\"updatedAt\":\"2026-12-19T05:30:00Z\"}",
        "{\"updatedAt\":\"2026-12-19T05:30:00Z\",\"records\":{}}",
        "[]",
        "null",
        "",
        "{",
        "\xff\xfe",
        QByteArray(3, '\0'),
        QByteArray(600, '[') + QByteArray(600, ']'),
    };
    for (const QByteArray& bytes : bad)
        EXPECT_THROW(MiroBackupManifest::decode(bytes), DecodingError) << bytes.left(120).constData();
}

TEST(MiroBackupManifest, ManifestsThatAreNotJSONRestoreNothing)
{
    // The two halves meet between two members of the object; joined as they are they must decode,
    // or the refusals below would prove nothing.
    const QByteArray before = R"({"updatedAt":"2026-12-19T05:30:00Z")";
    const QByteArray after = R"(,"records":[]})";
    ASSERT_NO_THROW(MiroBackupManifest::decode(before + after));
    for (const auto& [fault, bytes] : test::malformedVariants(before, after)) {
        SCOPED_TRACE(fault);
        EXPECT_THROW(MiroBackupManifest::decode(bytes), DecodingError);
    }
}

TEST(MiroBackupManifest, SaveWritesBothFilesAndAFailedManifestWriteLeavesTheSummary)
{
    test::TempDir dir;
    // Neither "a" nor the folder in it exists yet, so save has to create the whole path.
    const QString root = dir.path() + QStringLiteral("/a/Zuvo Backup");
    MiroBackupManifest m;
    m.updatedAt = at("2026-12-19T05:30:00Z");
    m.records = {sampleRecord()};
    m.save(root);
    EXPECT_EQ(MiroBackupManifest::decode(readWholeFile(root + "/manifest.json")), m);
    EXPECT_EQ(QString::fromUtf8(readWholeFile(root + "/README.md")), m.readme());

    // A folder where the manifest should be makes its write fail.
    const QString blocked = dir.path() + QStringLiteral("/blocked");
    QDir().mkpath(blocked + "/manifest.json");
    writeFileAtomically(blocked + "/README.md", "old");
    EXPECT_THROW(m.save(blocked), FileError);
    // The old summary is untouched because the manifest is written first and its failure ends the
    // save. In the other order, the README could describe a state that no manifest holds.
    EXPECT_EQ(readWholeFile(blocked + "/README.md"), QByteArray("old"));
}

TEST(BackupLedger, RecordsStampsAndSavesThenTellsOnlyAfterASuccessfulSave)
{
    test::TempDir dir;
    const QString root = dir.path() + QStringLiteral("/root");
    QDir().mkpath(root + "/manifest.json"); // first save fails
    std::vector<MiroBackupRecord> told;
    QDateTime clock = at("2026-12-19T05:30:00Z");
    // The ledger gets the time through a function that reads the local clock variable, so the test
    // can move time after the ledger is built.
    BackupLedger ledger(
        MiroBackupManifest{clock, {}}, root, [&] { return clock; },
        [&](const MiroBackupRecord& r) { told.push_back(r); });
    // Half an hour after the time in the initial manifest, so an equal updatedAt below can only
    // come from the stamp made while recording.
    clock = at("2026-12-19T06:00:00Z");
    const MiroBackupRecord r = sampleRecord();
    EXPECT_THROW(ledger.record(r), FileError);
    EXPECT_TRUE(told.empty());
    // A failed save does not take the record back out of memory. The next successful save
    // therefore writes both records, which the last check reads from disk.
    EXPECT_EQ(ledger.manifest().records, std::vector{r});
    EXPECT_EQ(ledger.manifest().updatedAt, clock);

    // With the folder gone, the manifest can be written again.
    QDir(root + "/manifest.json").removeRecursively();
    MiroBackupRecord other = MiroBackupRecord::pendingRecord(summary("z", "Z", "T", std::nullopt));
    ledger.record(other);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], other);
    const MiroBackupManifest saved = MiroBackupManifest::decode(readWholeFile(root + "/manifest.json"));
    EXPECT_EQ(saved.records, (std::vector{r, other}));
}

TEST(MiroBackupManifest, DecodingMangledManifestsEitherReadsOrRefusesCleanly)
{
    MiroBackupManifest m;
    m.updatedAt = at("2026-12-19T05:30:00Z");
    m.records = {sampleRecord(), sampleRecord()};
    // Gives the two sample records different IDs.
    m.records[1].board.id = QStringLiteral("other");
    const QByteArray good = m.encoded();
    // A fixed seed makes each run try the same edits, so a failure can be repeated.
    std::uint32_t seed = 12345;
    // A linear congruential generator over 32 bits with wraparound. The lowest 8 bits are dropped
    // because they repeat after short cycles, which would show in the small remainders taken
    // below.
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes = good;
        const int edits = 1 + int(next() % 4);
        for (int e = 0; e < edits; ++e) {
            // Needs at least one byte, since the remainder by a size of zero is undefined; the
            // check at the end of the loop guarantees it.
            const int at = int(next() % std::uint32_t(bytes.size()));
            switch (next() % 3) {
            case 0:
                bytes[at] = char(next() % 256);
                break;
            case 1:
                // Cuts 1 to 8 bytes; a cut that reaches past the end stops there.
                bytes.remove(at, 1 + int(next() % 8));
                break;
            default:
                // A cut at position 0 leaves nothing, which is why the loop may have to stop
                // early.
                bytes.truncate(at);
                break;
            }
            if (bytes.isEmpty())
                break;
        }
        // Some edits still leave a readable manifest, for example a changed letter in a title, so
        // both outcomes pass. Any exception other than DecodingError fails the test.
        try {
            const MiroBackupManifest read = MiroBackupManifest::decode(bytes);
            // A record that was read must hold a status whose raw text maps back to a known one.
            for (const MiroBackupRecord& r : read.records)
                EXPECT_TRUE(miroBackupStatus(rawValue(r.status)));
        } catch (const DecodingError&) {
        }
    }
}
