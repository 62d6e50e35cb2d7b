/*
 * Checks how a Miro board listing becomes MiroBoardSummary values and how these are ordered,
 * grouped and stored. Most listing tests pass JSON through parse(), while board() builds summaries
 * directly for the ordering and grouping tests. Reading a listing is lenient: unusable entries are
 * skipped and defaults fill gaps, and only text that is not JSON throws DecodingError. The stored
 * form is strict: a missing required key or a value of the wrong type throws. The rule for ids is
 * tested twice, through isMine and directly on listingID.
 */
#include "support/MalformedJSON.h"
#include "core/Miro/Listing/MiroBoardSummary.h"
#include "core/Miro/Listing/MiroSpaceGroup.h"
#include "core/Model/JSON/CodingError.h"
#include "core/Model/JSON/JSONReader.h"
#include "core/Model/JSON/JSONWriter.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace zuvo;

namespace {

std::vector<MiroBoardSummary> parse(const char* json) { return MiroBoardSummary::parseListing(QByteArray(json)); }

// The title repeats the id and the space name derives from the space id, so "s1" gives "Space s1".
// Fields not set here keep their defaults.
MiroBoardSummary board(const char* id, std::optional<QString> modified, const char* team = "A",
                       std::optional<QString> space = std::nullopt)
{
    MiroBoardSummary summary;
    summary.id = QString::fromUtf8(id);
    summary.title = summary.id;
    summary.teamName = QString::fromUtf8(team);
    summary.spaceID = space;
    if (space)
        summary.spaceName = QStringLiteral("Space ") + *space;
    summary.lastModifiedAt = std::move(modified);
    return summary;
}

TEST(MiroBoardSummary, ListingsWithoutTeamsGiveNothing)
{
    // All of these are valid JSON, so a missing or oddly typed "teams", or teams that are not
    // objects, means an empty list and not an error.
    for (const char* json : {"{}", "[]", "{\"teams\":{}}", "{\"teams\":[1,\"x\",null]}", "null"})
        EXPECT_TRUE(parse(json).empty()) << json;
    EXPECT_THROW(parse("{\"teams\": ["), DecodingError);
    EXPECT_THROW(parse("not json"), DecodingError);
}

// A listing that is not JSON lists nothing: the owner after a fault is not
// silently lost while the rest is taken.
TEST(MiroBoardSummary, MalformedListingsAreRefusedWhole)
{
    const QByteArray before = R"({"userID":"7","teams":[{"name":"T","boards":[{"contentId":"b1","title":"Map")";
    const QByteArray after = R"(,"owner":{"id":7,"name":"Ann"}}]}]})";
    // The two halves joined without a fault must parse to one board. Otherwise the throws below
    // could come from the halves themselves and prove nothing about the faults.
    ASSERT_EQ(MiroBoardSummary::parseListing(before + after).size(), 1u);
    for (const auto& [fault, listing] : test::malformedVariants(before, after)) {
        SCOPED_TRACE(fault);
        EXPECT_THROW(MiroBoardSummary::parseListing(listing), DecodingError);
    }
}

TEST(MiroBoardSummary, ReadsBoardsWithTheirDefaultsAndSpaces)
{
    // Seven board entries go in and four come out: the one with a numeric contentId and the "junk"
    // string are dropped.
    const auto boards = parse(R"({"userID": "7", "teams": [
        {"name": "Design", "spaces": [{"id": "s1", "title": "Research"}, {"id": 5, "name": "Five"},
                                      "junk", {"title": "no id"}],
         "boards": [
           {"contentId": "b1", "title": "Map", "spaceID": "s1", "owner": {"id": 7, "name": "Ann"},
            "createdAt": "2024-01-01", "lastModifiedAt": "2024-02-01"},
           {"contentId": 42, "title": "numeric id is left out"},
           {"contentId": "b2", "spaceID": 5.9, "lastModifiedBy": "7", "title": 3},
           {"contentId": "b3", "spaceID": "elsewhere", "owner": "8"},
           "junk"]},
        {"boards": [{"contentId": "b4"}]}]})");
    ASSERT_EQ(boards.size(), 4u);

    EXPECT_EQ(boards[0].id, "b1");
    EXPECT_EQ(boards[0].title, "Map");
    EXPECT_EQ(boards[0].teamName, "Design");
    EXPECT_EQ(boards[0].spaceID, QString("s1"));
    EXPECT_EQ(boards[0].spaceName, QString("Research"));
    EXPECT_EQ(boards[0].ownerName, QString("Ann"));
    EXPECT_EQ(boards[0].createdAt, QString("2024-01-01"));
    EXPECT_EQ(boards[0].lastModifiedAt, QString("2024-02-01"));
    // The owner's numeric id 7 matches the user id "7" given as text.
    EXPECT_TRUE(boards[0].isMine);

    // The title was the number 3, which is not text, so the default takes its place.
    EXPECT_EQ(boards[1].title, "Untitled");
    // 5.9 is cut to 5 and so finds the space whose id is the number 5.
    EXPECT_EQ(boards[1].spaceID, QString("5"));
    EXPECT_EQ(boards[1].spaceName, QString("Five"));
    EXPECT_TRUE(boards[1].isMine); // the last modifier

    // A space id that the team's own list lacks gives no space at all.
    EXPECT_EQ(boards[2].spaceID, std::nullopt);
    EXPECT_EQ(boards[2].spaceName, std::nullopt);
    EXPECT_FALSE(boards[2].isMine);

    // The second team has no name and its board only an id, so this shows each default:
    // "Untitled", "Team", and the optional fields unset.
    MiroBoardSummary bare;
    bare.id = "b4";
    bare.title = "Untitled";
    bare.teamName = "Team";
    EXPECT_EQ(boards[3], bare);
}

TEST(MiroBoardSummary, SpaceEntriesLaterWinAndANamelessOneRemovesTheName)
{
    // The second "s2" entry has no title and so undoes "Gone". Board b then refers to a space
    // without a name and is given no space id either.
    const auto boards = parse(R"({"teams": [{"name": "T",
        "spaces": [{"id": "s1", "title": "Old"}, {"id": "s1", "title": "New"},
                   {"id": "s2", "title": "Gone"}, {"id": "s2"}],
        "boards": [{"contentId": "a", "spaceID": "s1"}, {"contentId": "b", "spaceID": "s2"}]},
        {"name": "U", "spaces": [], "boards": [{"contentId": "c", "spaceID": "s1"}]}]})");
    ASSERT_EQ(boards.size(), 3u);
    EXPECT_EQ(boards[0].spaceName, QString("New"));
    EXPECT_EQ(boards[1].spaceID, std::nullopt);
    // A space is looked up only in its own team's list.
    EXPECT_EQ(boards[2].spaceID, std::nullopt);
}

TEST(MiroBoardSummary, IsMineComparesIdsByTheIdRule)
{
    struct Case {
        const char* user;
        const char* owner;
        bool mine;
    };
    // Numbers lose their fraction towards zero, so 42.9 becomes "42" and -3.5 becomes "-3", while
    // text is compared as it stands and "042" differs from "42". Two values that both give no id,
    // such as null and null, do not count as a match.
    const Case cases[] = {
        {"\"42\"", "{\"id\": 42}", true},
        {"\"42\"", "{\"id\": 42.9}", true},
        {"\"-3\"", "{\"id\": -3.5}", true},
        {"42", "\"42\"", true},
        {"\"42\"", "{\"id\": \"042\"}", false},
        {"null", "{\"id\": null}", false},
        {"true", "true", false},
        {"1e300", "1e300", false}, // outside the 64-bit range: no id, read on
    };
    for (const Case& c : cases) {
        const QByteArray json = QByteArray("{\"userID\":") + c.user
                                + ",\"teams\":[{\"boards\":[{\"contentId\":\"x\",\"owner\":" + c.owner + "}]}]}";
        const auto boards = MiroBoardSummary::parseListing(json);
        ASSERT_EQ(boards.size(), 1u) << json.constData();
        EXPECT_EQ(boards[0].isMine, c.mine) << json.constData();
    }
    // Without a user id nothing is mine.
    EXPECT_FALSE(
        parse(R"({"teams":[{"boards":[{"contentId":"x","owner":{"id":"1"},"lastModifiedBy":"1"}]}]})")[0].isMine);
}

TEST(MiroBoardSummary, ListingIDRule)
{
    // An object stands for its own "id". The last entry, 1e19, lies above the signed 64-bit
    // maximum of about 9.22e18 and gives no id. The parsed value is kept in a variable because
    // listingID is handed pointers into it.
    const JSONValue values = parseJSON(R"(["t", 12.0, -3.7, {"id": 9}, {"x": 1}, true, null, [1], 1e19])");
    const std::optional<QString> expected[] = {QString("t"), QString("12"), QString("-3"), QString("9"), std::nullopt,
                                               std::nullopt, std::nullopt,  std::nullopt,  std::nullopt};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(listingID(&(*values.asArray())[i]), expected[i]) << i;
    EXPECT_EQ(listingID(nullptr), std::nullopt);
}

TEST(MiroBoardSummary, NewestFirstByModifiedTextThenId)
{
    EXPECT_TRUE(MiroBoardSummary::newestFirst(board("b", "2024-02"), board("a", "2024-01")));
    EXPECT_FALSE(MiroBoardSummary::newestFirst(board("a", "2024-01"), board("b", "2024-02")));
    // With equal modified texts the smaller id comes first, which makes the order of such boards
    // definite. "x" is no date, so the field is compared as plain text.
    EXPECT_TRUE(MiroBoardSummary::newestFirst(board("a", "x"), board("b", "x")));
    EXPECT_FALSE(MiroBoardSummary::newestFirst(board("b", "x"), board("a", "x")));
    // A board must not come before itself: std::sort requires a strict ordering, and a true here
    // would break it.
    EXPECT_FALSE(MiroBoardSummary::newestFirst(board("a", "x"), board("a", "x")));
    // Undated boards come after every dated one.
    EXPECT_TRUE(MiroBoardSummary::newestFirst(board("z", "2000"), board("a", std::nullopt)));
    EXPECT_FALSE(MiroBoardSummary::newestFirst(board("a", std::nullopt), board("z", "2000")));
}

TEST(MiroSpaceGroup, GroupsByTeamAndSpaceInOrderOfTheirNewestBoard)
{
    // The input is deliberately out of order. The newest boards are a2 (2024-05) for team A
    // without a space, a3 (2024-04) for A/s1 and b1 (2024-03) for B/s1, which gives the order of
    // the groups. Space id "s1" occurs in both teams but stays two groups, because the team is
    // part of the group's id.
    const std::vector<MiroBoardSummary> boards = {
        board("a1", "2024-01", "A", QString("s1")),
        board("a2", "2024-05", "A"),
        board("b1", "2024-03", "B", QString("s1")),
        board("a3", "2024-04", "A", QString("s1")),
        board("a4", std::nullopt, "A"),
    };
    const auto groups = MiroSpaceGroup::groups(boards);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].id, "A/");
    EXPECT_EQ(groups[0].spaceName, std::nullopt);
    EXPECT_EQ(groups[1].id, "A/s1");
    EXPECT_EQ(groups[1].spaceName, QString("Space s1"));
    EXPECT_EQ(groups[2].id, "B/s1");
    EXPECT_EQ(groups[2].teamName, "B");
    auto ids = [](const MiroSpaceGroup& g) {
        QStringList list;
        for (const auto& b : g.boards)
            list << b.id;
        return list.join(',');
    };
    // The undated a4 comes last within its group, as newestFirst has it.
    EXPECT_EQ(ids(groups[0]), "a2,a4");
    EXPECT_EQ(ids(groups[1]), "a3,a1");
    EXPECT_EQ(ids(groups[2]), "b1");
    EXPECT_TRUE(MiroSpaceGroup::groups({}).empty());
}

TEST(MiroBoardSummary, StoredFormRoundTripsAndNeedsItsRequiredKeys)
{
    MiroBoardSummary bare;
    bare.id = "id/1";
    bare.title = "T";
    bare.teamName = "Team";
    const JSONValue stored = bare.toJSON();
    QStringList keys;
    for (const auto& [key, value] : *stored.asObject())
        keys << key;
    // Optional fields without a value are left out altogether and not written as null. isMine is
    // written even when false, since reading requires it.
    EXPECT_EQ(keys.join(','), "id,isMine,teamName,title");
    // This round trip goes through encoded text, so it covers the writer and the parser too; the
    // one for the full board below stays in memory.
    EXPECT_EQ(MiroBoardSummary::fromJSON(parseJSON(encodeJSON(stored))), bare);

    MiroBoardSummary full = board("b", "2024", "A", QString("s"));
    full.ownerName = "O";
    full.createdAt = "2023";
    full.isMine = true;
    EXPECT_EQ(MiroBoardSummary::fromJSON(full.toJSON()), full);
    // Equal summaries must have equal hashes, or unordered containers would fail to find them.
    EXPECT_EQ(std::hash<MiroBoardSummary>{}(full), std::hash<MiroBoardSummary>{}(MiroBoardSummary(full)));

    // In turn: isMine missing, isMine as a number, id missing, an array in place of an object, and
    // an optional key of the wrong type. The last shows that a bad spaceID is refused and not
    // treated as absent, unlike in a listing, where a number is accepted.
    for (const char* json :
         {R"({"id":"a","title":"t","teamName":"n"})", R"({"id":"a","title":"t","teamName":"n","isMine":1})",
          R"({"title":"t","teamName":"n","isMine":true})", R"([])",
          R"({"id":"a","title":"t","teamName":"n","isMine":true,"spaceID":3})"})
        EXPECT_THROW(MiroBoardSummary::fromJSON(parseJSON(QByteArray(json))), DecodingError) << json;
    // Other keys are ignored.
    EXPECT_EQ(MiroBoardSummary::fromJSON(parseJSON(R"({"id":"a","title":"t","teamName":"n","isMine":false,"x":1})")).id,
              "a");
}

} // namespace
