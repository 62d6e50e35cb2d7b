/*
 * Checks the translation between Board values and their JSON text in both directions. A golden
 * file fixes the exact bytes the encoder writes, and decoding those bytes has to give the same
 * board back. A table of broken texts lists the kind of each fault and, where fixed, its path and
 * message; it serves both the test of decodeBoard and the comparison of decodeBoardFile with it.
 * Further tests cover the nesting limit, tolerated input, item kinds, numbers that JSON cannot
 * hold, and use from several threads or after a very large text.
 */
#include "SampleBoards.h"
#include "support/ItemKindPrinting.h"

#include "core/Model/Files/AtomicFile.h"
#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/JSON/JSONReader.h"
#include "core/Model/JSON/OnDemandReader.h"
#include "support/TempDir.h"

#include <QFile>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

QString goldenPath() { return QStringLiteral(ZUVO_FIXTURES "/board/golden-board.json"); }

// A fixture that cannot be opened gives empty bytes rather than an error, so a caller has to check
// for that or fail in the decoder.
QByteArray readGolden()
{
    QFile f(goldenPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

TEST(BoardCodec, GoldenBoardEncodesToCheckedInBytes)
{
    const QByteArray encoded = encodeBoard(test::goldenBoard());
    const QByteArray golden = readGolden();
    // Stops here when the fixture is missing, instead of reporting a difference against empty
    // text.
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(encoded.toStdString(), golden.toStdString());
}

TEST(BoardCodec, GoldenBytesDecodeToTheSameBoard)
{
    const Board decoded = decodeBoard(readGolden());
    EXPECT_EQ(decoded, test::goldenBoard());
    EXPECT_EQ(decoded.title, QStringLiteral("Q3/2024 – Ünï"));
    // The largest 64-bit id, 9223372036854775807, has no exact double; passing it through one
    // would round it to 2^63. An id therefore has to be read as an integer.
    EXPECT_EQ(decoded.items[4].id, std::numeric_limits<std::int64_t>::max());
    // Writing the decoded board again gives the same bytes.
    EXPECT_EQ(encodeBoard(decoded), readGolden());
}

TEST(BoardCodec, CreatedBoardHasExactlyFourMembers)
{
    // Optional members that are not set, such as team, are left out rather than written as null.
    // The expected text also fixes the sorted keys, the spaces around the colon and the final
    // newline.
    Board b;
    b.sourceBoardID = "A";
    b.title = "T";
    EXPECT_EQ(encodeBoard(b).toStdString(), "{\n"
                                            "  \"items\" : [],\n"
                                            "  \"schemaVersion\" : 1,\n"
                                            "  \"sourceBoardID\" : \"A\",\n"
                                            "  \"title\" : \"T\"\n"
                                            "}\n");
}

namespace {

// One broken text and the fault it has to cause. A null path means the path is not compared, while
// an empty path is compared and stands for the top level of the file.
struct FailureCase {
    const char* name;
    QByteArray json;
    DecodingError::Kind kind;
    const char* path;
    const char* message = nullptr; // exact message, when it is part of the format
};

QByteArray withItem(const char* item) { return test::boardWithItem(item); }

// Builds an item whose source is nothing but nested arrays: levels = 3 gives [[[]]]. The innermost
// array is empty, so the depth equals levels exactly.
QByteArray nestedSource(int levels)
{
    const QByteArray item = QByteArray(R"({"id": 1, "miroID": "m", "kind": "k", "position": {"none": {}},
        "rotation": 0, "scale": 1, "style": {}, "source": )")
                            + QByteArray(levels, '[') + QByteArray(levels, ']') + "}";
    return test::boardWithItem(item.constData());
}

QString deepIndexes(int count)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += QStringLiteral("[0]");
    return s;
}

// Shared by the cases with two case keys, with none, and with an unknown key alone: a position
// must hold exactly one known key.
const char* const kPositionMessage = "Invalid number of keys found, expected one.";

// A new case should carry a single fault, so that its expected path does not depend on the order
// in which members are read.
std::vector<FailureCase> failureCases()
{
    using K = DecodingError::Kind;
    // Some values sit just past a limit: 9223372036854775808 is one more than a 64-bit id can
    // hold, 1e400 exceeds the largest double of about 1.8e308, and the byte C3 opens a two-byte
    // UTF-8 sequence that 28 cannot finish. The three texts whose JSON syntax breaks after a valid
    // start leave the path unchecked.
    return {
        {"missing style",
         withItem(R"({"id": 1, "miroID": "m", "kind": "k", "position": {"none": {}}, "rotation": 0, "scale": 1,
             "source": null})"),
         K::keyNotFound, "items[0].style"},
        {"fractional id",
         withItem(R"({"id": 3.5, "miroID": "m", "kind": "k", "position": {"none": {}}, "rotation": 0, "scale": 1,
             "style": {}, "source": null})"),
         K::dataCorrupted, "items[0].id"},
        {"id beyond 64 bits",
         withItem(R"({"id": 9223372036854775808, "miroID": "m", "kind": "k", "position": {"none": {}},
             "rotation": 0, "scale": 1, "style": {}, "source": null})"),
         K::dataCorrupted, "items[0].id"},
        {"two case keys", withItem(R"({"id": 1, "miroID": "m", "kind": "k", "position": {"canvas": {"x": 1, "y": 2},
             "parent": {"x": 1, "y": 2}}, "rotation": 0, "scale": 1, "style": {}, "source": null})"),
         K::typeMismatch, "items[0].position", kPositionMessage},
        {"empty position",
         withItem(R"({"id": 1, "miroID": "m", "kind": "k", "position": {}, "rotation": 0, "scale": 1, "style": {},
             "source": null})"),
         K::typeMismatch, "items[0].position", kPositionMessage},
        {"only an unknown key",
         withItem(R"({"id": 1, "miroID": "m", "kind": "k", "position": {"somewhere": {"x": 1}}, "rotation": 0,
             "scale": 1, "style": {}, "source": null})"),
         K::typeMismatch, "items[0].position", kPositionMessage},
        {"none is null",
         withItem(R"({"id": 1, "miroID": "m", "kind": "k", "position": {"none": null}, "rotation": 0, "scale": 1,
             "style": {}, "source": null})"),
         K::valueNotFound, "items[0].position.none"},
        {"canvas without y",
         withItem(R"({"id": 1, "miroID": "m", "kind": "k", "position": {"canvas": {"x": 1}}, "rotation": 0,
             "scale": 1, "style": {}, "source": null})"),
         K::keyNotFound, "items[0].position.canvas.y"},
        {"fractional grid row",
         withItem(R"({"id": 1, "miroID": "m", "kind": "k", "position": {"grid": {"row": 1.5, "column": 0, "x": 0,
             "y": 0}}, "rotation": 0, "scale": 1, "style": {}, "source": null})"),
         K::dataCorrupted, "items[0].position.grid.row"},
        {"connector without captions",
         withItem(R"({"id": 1, "miroID": "m", "kind": "line", "position": {"none": {}}, "rotation": 0, "scale": 1,
             "style": {}, "source": null, "connector": {"start": {}, "end": {}, "waypoints": []}})"),
         K::keyNotFound, "items[0].connector.captions"},
        {"connector end is null",
         withItem(R"({"id": 1, "miroID": "m", "kind": "line", "position": {"none": {}}, "rotation": 0, "scale": 1,
             "style": {}, "source": null, "connector": {"start": null, "end": {}, "waypoints": [],
             "captions": []}})"),
         K::valueNotFound, "items[0].connector.start"},
        {"kind is null",
         withItem(R"({"id": 1, "miroID": "m", "kind": null, "position": {"none": {}}, "rotation": 0, "scale": 1,
             "style": {}, "source": null})"),
         K::valueNotFound, "items[0].kind"},
        {"rotation is a string",
         withItem(R"({"id": 1, "miroID": "m", "kind": "k", "position": {"none": {}}, "rotation": "90", "scale": 1,
             "style": {}, "source": null})"),
         K::typeMismatch, "items[0].rotation"},
        {"scale is a bool",
         withItem(R"({"id": 1, "miroID": "m", "kind": "k", "position": {"none": {}}, "rotation": 0, "scale": true,
             "style": {}, "source": null})"),
         K::typeMismatch, "items[0].scale"},
        {"style is an array",
         withItem(R"({"id": 1, "miroID": "m", "kind": "k", "position": {"none": {}}, "rotation": 0, "scale": 1,
             "style": [], "source": null})"),
         K::typeMismatch, "items[0].style"},
        {"image without boardID",
         withItem(R"({"id": 1, "miroID": "m", "kind": "image", "position": {"none": {}}, "rotation": 0, "scale": 1,
             "style": {}, "source": null, "image": {"resourceID": "r"}})"),
         K::keyNotFound, "items[0].image.boardID"},
        {"rotation out of double range",
         withItem(R"({"id": 1, "miroID": "m", "kind": "k", "position": {"none": {}}, "rotation": 1e400, "scale": 1,
             "style": {}, "source": null})"),
         K::dataCorrupted, "items[0].rotation"},
        {"number out of range inside source",
         withItem(R"({"id": 1, "miroID": "m", "kind": "k", "position": {"none": {}}, "rotation": 0, "scale": 1,
             "style": {}, "source": {"a": [0, -1e400]}})"),
         K::dataCorrupted, "items[0].source.a[1]"},
        {"title is a number", R"({"schemaVersion": 1, "sourceBoardID": "s", "title": 5, "items": []})", K::typeMismatch,
         "title"},
        {"items missing", R"({"schemaVersion": 1, "sourceBoardID": "s", "title": "t"})", K::keyNotFound, "items"},
        {"schema version fraction", R"({"schemaVersion": 1.25, "sourceBoardID": "s", "title": "t", "items": []})",
         K::dataCorrupted, "schemaVersion"},
        {"top level is an array", "[]", K::typeMismatch, ""},
        {"malformed text", R"({"schemaVersion": 1, "sourceBoardID": "s" "title": "t", "items": []})", K::dataCorrupted,
         nullptr},
        {"malformed inside an unknown key",
         R"({"schemaVersion": 1, "sourceBoardID": "s", "title": "t", "items": [], "extra": [1 2]})", K::dataCorrupted,
         nullptr},
        {"trailing text", R"({"schemaVersion": 1, "sourceBoardID": "s", "title": "t", "items": []} x)",
         K::dataCorrupted, nullptr},
        {"invalid UTF-8",
         QByteArray(R"({"schemaVersion": 1, "sourceBoardID": "s", "title": ")") + "\xC3\x28" + R"(", "items": []})",
         K::dataCorrupted, ""},
        {"empty text", "", K::dataCorrupted, ""},
    };
}

} // namespace

TEST(BoardCodec, ReaderFailuresNameTheirPath)
{
    for (const FailureCase& c : failureCases()) {
        SCOPED_TRACE(c.name);
        try {
            (void)decodeBoard(c.json);
            // Reached when the broken text decoded without an error, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.description().toStdString();
            if (c.path) {
                EXPECT_EQ(e.path().toStdString(), c.path);
            }
            if (c.message) {
                EXPECT_EQ(e.message().toStdString(), c.message);
            }
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
}

// What decoding gives: the board, or the fault with its kind, path and message.
std::string outcome(const std::function<Board()>& decode)
{
    // The board is compared as its encoded text, so two outcomes are plain strings and a mismatch
    // prints in full. An exception other than DecodingError is left to fail the test.
    try {
        return "board: " + encodeBoard(decode()).toStdString();
    } catch (const DecodingError& e) {
        return "fault " + std::to_string(int(e.kind())) + " at " + e.path().toStdString() + ": "
               + e.message().toStdString();
    }
}

// decodeBoardFile may parse the bytes where they lie, whereas decodeBoard is given a view of
// separate bytes. For valid and broken texts alike the two must give the same board or the same
// fault.
TEST(BoardCodec, AFileReadWholeIsDecodedInPlaceAsItsCopyIs)
{
    test::TempDir tmp;
    std::vector<std::pair<std::string, QByteArray>> texts = {{"golden", readGolden()},
                                                             {"trailing space", readGolden() + "  \n\t "},
                                                             {"a top-level null", "null \n"},
                                                             {"an array", "[1, 2] "}};
    for (const FailureCase& c : failureCases())
        texts.emplace_back(c.name, c.json);
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        const QString path = tmp.write(QStringLiteral("board.json"), text);
        const QByteArray read = readWholeFile(path);
        ASSERT_EQ(read, text);
        // In-place reading is expected when the last character that is not whitespace closes an
        // object or array. So an object followed by spaces qualifies, while null, an empty text
        // and a text ending in x do not.
        const bool container = !text.trimmed().isEmpty()
                               && (text.trimmed().endsWith('}') || text.trimmed().endsWith(']'));
        EXPECT_EQ(json::OnDemandDocument::readsInPlace(read), container);
        EXPECT_EQ(outcome([&] { return decodeBoardFile(read); }),
                  outcome([&] { return decodeBoard(QByteArrayView(text)); }));
    }
    // Bytes not read from a file are copied first, and decoded the same.
    EXPECT_FALSE(json::OnDemandDocument::readsInPlace(QByteArray("{}")));
    EXPECT_EQ(outcome([] { return decodeBoardFile(readGolden()); }), outcome([] { return decodeBoard(readGolden()); }));
}

// With a limit of N, a source of N - 3 arrays fills the file to exactly N levels and still
// decodes; one array more must fail.
TEST(BoardCodec, NestingLimitCountsEveryLevelOfTheFile)
{
    // board, items and the item are three levels; the source adds the rest.
    const Board deepest = decodeBoard(nestedSource(kMaxJSONDepth - 3));
    EXPECT_TRUE(deepest.items[0].source.isArray());
    EXPECT_NO_THROW((void)decodeBoard(encodeBoard(deepest)));
    try {
        (void)decodeBoard(nestedSource(kMaxJSONDepth - 2));
        ADD_FAILURE() << "decoded";
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.kind(), DecodingError::Kind::dataCorrupted);
        // The outermost source array is items[0].source itself and each one inside adds [0]. Of N
        // - 2 arrays the innermost, which is the one over the limit, therefore has N - 3 indexes.
        EXPECT_EQ(e.path(), QStringLiteral("items[0].source") + deepIndexes(kMaxJSONDepth - 3));
    }
    // Far deeper text fails the same way, without exhausting the stack.
    EXPECT_THROW((void)decodeBoard(nestedSource(200000)), DecodingError);
}

TEST(BoardCodec, ReaderAcceptsWhatTheFormatAllows)
{
    // Unknown keys at every level, a case key next to an unknown one, "none" with
    // members, null optionals, integers written with an exponent, source null.
    const Board b = decodeBoard(R"({"schemaVersion": 2, "sourceBoardID": "s", "title": "a\/b", "future": {"x": 1},
        "team": null, "items": [
        {"id": 1e2, "miroID": "m", "kind": "k", "position": {"canvas": {"x": 1, "y": 2, "z": 3}, "hint": 4},
         "rotation": 90, "scale": 1, "style": {}, "source": null, "parent": null, "size": null, "text": null,
         "image": null, "connector": null, "unknown": [true]},
        {"id": 2, "miroID": "m", "kind": "k", "position": {"none": {"x": 1}}, "rotation": -0.0, "scale": 1,
         "style": {"fs": 12}, "source": {"a": 123456789012345678901234567890},
         "connector": {"start": {"x": null, "attachedItem": 1}, "end": {}, "waypoints": [], "captions": [],
         "extra": 1}}]})");
    EXPECT_EQ(b.schemaVersion, 2);
    EXPECT_EQ(b.title, QStringLiteral("a/b"));
    EXPECT_FALSE(b.team);
    ASSERT_EQ(b.items.size(), 2u);
    // 1e2 has an exponent but is a whole number, so it is a valid id of 100; 3.5 in the fault
    // table is not.
    EXPECT_EQ(b.items[0].id, 100);
    // The extra z and the neighbouring hint are ignored; the one known case key decides the
    // position.
    EXPECT_EQ(b.items[0].position, ItemPosition::canvas(1, 2));
    EXPECT_FALSE(b.items[0].parent);
    EXPECT_FALSE(b.items[0].size);
    EXPECT_TRUE(b.items[0].source.isNull());
    EXPECT_EQ(b.items[0].rotation, 90.0);
    EXPECT_TRUE(b.items[1].position.is<ItemPosition::None>());
    // A 30-digit integer fits no 64-bit integer and is kept as the nearest double, so its last
    // digits are lost.
    EXPECT_EQ(*b.items[1].source.member("a")->asNumber(), 1.2345678901234568e29);
    ASSERT_TRUE(b.items[1].connector);
    // The null x becomes nullopt, just as if the key were absent.
    EXPECT_EQ(b.items[1].connector->start, (ConnectorEnd{std::nullopt, std::nullopt, 1}));

    // Unknown members are gone after the next write; the rest survives unchanged.
    const QByteArray rewritten = encodeBoard(b);
    EXPECT_FALSE(rewritten.contains("future"));
    EXPECT_FALSE(rewritten.contains("unknown"));
    EXPECT_FALSE(rewritten.contains("hint"));
    EXPECT_TRUE(rewritten.contains("\"rotation\" : 90,"));
    EXPECT_EQ(decodeBoard(rewritten), b);
}

TEST(BoardCodec, EveryKindSurvivesALoadAndSaveByteForByte)
{
    // Every drawn kind, then names of no drawn kind: Miro types, near misses of a
    // drawn name, an empty name, escapes and non-ASCII text.
    struct Case {
        const char* json; // the name as the file writes it
        ItemKind kind;
        const char* name; // the name as read
    };
    // For the drawn kinds the name maps to its own enumerator; the other rows must match none of
    // them, not even through different case or a trailing space, and keep their text under
    // ItemKind::other. The row named other shows that this enumerator's own name is treated like
    // an unknown one.
    const Case cases[] = {
        {"sticker", ItemKind::sticker, "sticker"},
        {"text", ItemKind::text, "text"},
        {"shape", ItemKind::shape, "shape"},
        {"frame", ItemKind::frame, "frame"},
        {"image", ItemKind::image, "image"},
        {"grid", ItemKind::grid, "grid"},
        {"grid_text", ItemKind::gridText, "grid_text"},
        {"line", ItemKind::line, "line"},
        {"paint", ItemKind::paint, "paint"},
        {"kanban", ItemKind::kanban, "kanban"},
        {"usm", ItemKind::other, "usm"},
        {"raw:7", ItemKind::other, "raw:7"},
        {"Sticker", ItemKind::other, "Sticker"},
        {"grid_text ", ItemKind::other, "grid_text "},
        {"", ItemKind::other, ""},
        {"other", ItemKind::other, "other"},
        {R"(a\/b\"c)", ItemKind::other, "a/b\"c"},
        {"ステッカー", ItemKind::other, "ステッカー"},
    };
    QByteArray items;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        items += (i ? ",\n" : "") + QByteArray(R"({"id": )") + QByteArray::number(qulonglong(i))
                 + R"(, "miroID": "m", "kind": ")" + cases[i].json
                 + R"(", "position": {"none": {}}, "rotation": 0, "scale": 1, "style": {}, "source": null})";
    }
    const Board read = decodeBoard(R"({"schemaVersion": 1, "sourceBoardID": "s", "title": "t", "items": [)" + items
                                   + "]}");
    ASSERT_EQ(read.items.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(read.items[i].kind, c.kind) << c.json;
        EXPECT_EQ(read.items[i].kindName(), QString::fromUtf8(c.name)) << c.json;
    }

    const QByteArray saved = encodeBoard(read);
    // Searching for the spelling in json, not the decoded name, fixes the escaping too: the slash
    // must be written again as \/ and the Japanese text as plain UTF-8. The comma is there because
    // other members follow kind.
    for (const Case& c : cases)
        EXPECT_TRUE(saved.contains("\"kind\" : \"" + QByteArray(c.json) + "\",\n")) << c.json;
    const Board reread = decodeBoard(saved);
    EXPECT_EQ(reread, read);
    EXPECT_EQ(encodeBoard(reread).toStdString(), saved.toStdString());
}

TEST(BoardCodec, AnEscapedDrawnKindNameReadsAsThatKind)
{
    // The raw string passes the escape on to the decoder unchanged. 006B is the letter k, so the
    // name has to be unescaped before it is compared with the drawn kinds.
    const Board b = decodeBoard(test::boardWithItem(R"({"id": 1, "miroID": "m", "kind": "stic\u006Ber",
        "position": {"none": {}}, "rotation": 0, "scale": 1, "style": {}, "source": null})"));
    EXPECT_EQ(b.items[0].kind, ItemKind::sticker);
    EXPECT_EQ(b.items[0], decodeBoard(test::boardWithItem(R"({"id": 1, "miroID": "m", "kind": "sticker",
        "position": {"none": {}}, "rotation": 0, "scale": 1, "style": {}, "source": null})"))
                              .items[0]);
}

TEST(BoardCodec, RepeatedKeysKeepTheLastValue)
{
    // Keys repeat at three places here: in the item, inside position and inside style. The
    // repeated canvas counts as one case key, not as the two that would be an error.
    const Board b = decodeBoard(test::boardWithItem(R"({"id": 1, "id": 2, "miroID": "m", "kind": "k", "kind": "frame",
        "position": {"canvas": {"x": 1, "y": 2}, "canvas": {"x": 3, "y": 4}}, "rotation": 0, "scale": 1,
        "style": {"a": 1, "a": 2}, "source": null})"));
    EXPECT_EQ(b.items[0].id, 2);
    EXPECT_EQ(b.items[0].kind, ItemKind::frame);
    // The first kind, k, is no drawn kind and would be held in otherKind; reading frame afterwards
    // has to clear it, or the item would differ from an ordinary frame.
    EXPECT_TRUE(b.items[0].otherKind.isEmpty()); // the name read first is not kept
    EXPECT_EQ(b.items[0].position, ItemPosition::canvas(3, 4));
    EXPECT_EQ(*b.items[0].style.find("a"), JSONValue(2));
}

TEST(BoardCodec, NonFiniteNumbersFailNamingThePath)
{
    const auto failurePath = [](const Board& b) -> std::string {
        try {
            (void)encodeBoard(b);
        } catch (const EncodingError& e) {
            return e.path().toStdString();
        }
        return "encoded";
    };
    // b starts again from the golden board before each change, so one bad number exists at a time
    // and the path can be no other.
    Board b = test::goldenBoard();
    b.items[2].rotation = std::nan("");
    EXPECT_EQ(failurePath(b), "items[2].rotation");

    b = test::goldenBoard();
    // The path has to pass through a connector, an array index and an object key to reach the
    // infinite value.
    b.items[6].connector->waypoints.set(1, JSONObject{{"x", 1}, {"y", INFINITY}});
    EXPECT_EQ(failurePath(b), "items[6].connector.waypoints[1].y");

    b = test::goldenBoard();
    b.items[1].style.set("fs", -INFINITY);
    EXPECT_EQ(failurePath(b), "items[1].style.fs");

    b = test::goldenBoard();
    b.items[1].position = ItemPosition::parent(std::nan(""), 0);
    EXPECT_EQ(failurePath(b), "items[1].position.parent.x");

    b = test::goldenBoard();
    b.items[7].image->width = INFINITY;
    EXPECT_EQ(failurePath(b), "items[7].image.width");
}

TEST(BoardCodec, DecodesOnSeveralThreadsAtOnce)
{
    const QByteArray golden = readGolden();
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // A good and a failing decode alternate on each thread, so that whatever a failure leaves
        // behind meets the next good one. Failures are counted in an atomic, and the threads are
        // joined before it is read.
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                try {
                    if (decodeBoard(golden) != test::goldenBoard())
                        ++failures;
                    (void)decodeBoard(test::boardWithItem("{}"));
                    // An item without members must throw; getting past the call counts as a
                    // failure.
                    ++failures;
                } catch (const DecodingError&) {
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(BoardCodec, LargeTextsDecodeAndLaterSmallOnesStillDo)
{
    // Larger than what a thread keeps between documents.
    Board big;
    big.title = QString(17 << 20, QLatin1Char('x'));
    const Board decoded = decodeBoard(encodeBoard(big));
    EXPECT_EQ(decoded.title.size(), big.title.size());
    // Decoding again on the same thread checks that the large text leaves nothing behind that
    // spoils the next one.
    EXPECT_EQ(decodeBoard(readGolden()), test::goldenBoard());
}
