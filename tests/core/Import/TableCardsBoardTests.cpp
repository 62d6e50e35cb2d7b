/*
 * Checks how a list of table cards is laid out as a board of frames with stickers inside.
 * boardFromTableCards groups cards by status, and each group yields a frame item followed by its
 * cards, which is why the tests can find items by index. One test compares a full board with
 * golden JSON; others pin frame geometry, status grouping and card HTML. The last runs pasted text
 * through TableParser first, so it covers the path from clipboard text to board. Generated IDs
 * differ between runs, so they are checked for form and replaced before the golden comparison.
 */
#include "core/Import/Tables/TableCardsBoard.h"
#include "core/Import/Tables/TableParser.h"
#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/JSON/JSONReader.h"
#include "core/Model/RichText/RichText.h"
#include "core/Model/Files/UUIDText.h"

#include <gtest/gtest.h>

#include <set>

using namespace zuvo;

namespace {

// Takes the status second, unlike TableCard, which holds the body before it; keep the order of the
// return line in step with the struct.
TableCard card(QString heading, QString status, std::optional<TaskPriority> priority = std::nullopt,
               QStringList body = {}, QStringList details = {})
{
    return TableCard{std::move(heading), std::move(body), std::move(status), std::move(details), priority};
}

// The board as parsed board.json, with the fresh UUIDs replaced by placeholders
// after checking their form.
JSONValue normalised(Board board)
{
    // An unreadable ID is only recorded as a failure, so the comparison still runs and shows the
    // rest of the board.
    EXPECT_TRUE(parseUUIDText(board.sourceBoardID).has_value()) << board.sourceBoardID.toStdString();
    EXPECT_EQ(board.sourceBoardID, board.sourceBoardID.toUpper());
    board.sourceBoardID = QStringLiteral("SOURCE");
    std::set<QString> seen;
    for (BoardItem& item : board.items) {
        EXPECT_TRUE(item.miroID.startsWith(QLatin1String("zuvo-")));
        // Skips the five characters of "zuvo-" to leave the bare UUID.
        EXPECT_TRUE(parseUUIDText(item.miroID.mid(5)).has_value()) << item.miroID.toStdString();
        // The set must see the generated ID before the next line replaces it, because the
        // placeholder is built from the item's number and would hide a repeated UUID.
        EXPECT_TRUE(seen.insert(item.miroID).second) << "repeated " << item.miroID.toStdString();
        item.miroID = QStringLiteral("zuvo-%1").arg(item.id);
    }
    // Encoding and parsing again compares JSON values, so number spelling and whitespace in the
    // golden text do not matter.
    return parseJSON(encodeBoard(board));
}

// Doing (a high card and a medium one), No status, Done: "No status" goes last.
const char* const kGoldenBoard = R"({
  "schemaVersion": 1, "sourceBoardID": "SOURCE", "title": "Sprint",
  "items": [
    {"id": 1, "miroID": "zuvo-1", "kind": "frame", "position": {"canvas": {"x": 170, "y": 220}},
     "size": {"width": 340, "height": 440}, "rotation": 0, "scale": 1, "text": "Doing",
     "style": {"bc": 16777215, "fs": 14}, "source": null},
    {"id": 2, "miroID": "zuvo-2", "kind": "sticker", "parent": 1, "position": {"parent": {"x": 170, "y": 150}},
     "size": {"width": 280, "height": 160}, "rotation": 0, "scale": 1,
     "text": "<p><strong>Write</strong></p><p>draft</p><p>Priority: High</p>",
     "style": {"sbc": 15766429, "fs": 16, "ffn": "Noto Sans", "ta": "l", "tav": "m"}, "source": null},
    {"id": 3, "miroID": "zuvo-3", "kind": "sticker", "parent": 1, "position": {"parent": {"x": 170, "y": 330}},
     "size": {"width": 280, "height": 160}, "rotation": 0, "scale": 1, "text": "<p><strong>Review</strong></p>",
     "style": {"sbc": 16109864, "fs": 16, "ffn": "Noto Sans", "ta": "l", "tav": "m"}, "source": null},
    {"id": 4, "miroID": "zuvo-4", "kind": "frame", "position": {"canvas": {"x": 570, "y": 130}},
     "size": {"width": 340, "height": 260}, "rotation": 0, "scale": 1, "text": "Done",
     "style": {"bc": 16777215, "fs": 14}, "source": null},
    {"id": 5, "miroID": "zuvo-5", "kind": "sticker", "parent": 4, "position": {"parent": {"x": 170, "y": 150}},
     "size": {"width": 280, "height": 160}, "rotation": 0, "scale": 1, "text": "<p><strong>Ship</strong></p>",
     "style": {"sbc": 10931445, "fs": 16, "ffn": "Noto Sans", "ta": "l", "tav": "m"}, "source": null},
    {"id": 6, "miroID": "zuvo-6", "kind": "frame", "position": {"canvas": {"x": 970, "y": 130}},
     "size": {"width": 340, "height": 260}, "rotation": 0, "scale": 1, "text": "No status",
     "style": {"bc": 16777215, "fs": 14}, "source": null},
    {"id": 7, "miroID": "zuvo-7", "kind": "sticker", "parent": 6, "position": {"parent": {"x": 170, "y": 150}},
     "size": {"width": 280, "height": 160}, "rotation": 0, "scale": 1, "text": "<p><strong>Idea</strong></p>",
     "style": {"sbc": 15988215, "fs": 16, "ffn": "Noto Sans", "ta": "l", "tav": "m"}, "source": null}
  ]
})";

} // namespace

TEST(TableCardsBoard, LaysOutTheGoldenBoard)
{
    // The input order is mixed on purpose: Review comes last yet must sit under Write in the Doing
    // frame. The four cards carry four different priorities, counting none, and the golden board
    // gives each its own sbc value. The "Priority: High" line comes from the details passed here,
    // not from the priority, so Ship and Review have no such line.
    const std::vector<TableCard> cards = {
        card("Write", "Doing", TaskPriority::high, {"draft"}, {"Priority: High"}),
        card("Idea", "No status"),
        card("Ship", "Done", TaskPriority::low),
        card("Review", "Doing", TaskPriority::medium),
    };
    // Frames are 340 wide with centres 400 apart (170, 570, 970), leaving gaps of 60. Positions
    // are centres, so y is half the height: 220 for the 440-high frame and 130 for the 260-high
    // ones, which puts their top edges level at 0.
    const Board board = boardFromTableCards(QStringLiteral("Sprint"), cards);
    // Through the codec, so the golden is compared in the form board.json holds.
    const JSONValue golden = parseJSON(encodeBoard(decodeBoard(QByteArray(kGoldenBoard))));
    EXPECT_EQ(normalised(board), golden) << encodeBoard(board).toStdString();
}

TEST(TableCardsBoard, FrameHeightFollowsItsCards)
{
    const Board board = boardFromTableCards(std::nullopt, {card("a", "S"), card("b", "S"), card("c", "S")});
    // Without a title the board gets this default name.
    EXPECT_EQ(board.title, QStringLiteral("Pasted table"));
    ASSERT_EQ(board.items.size(), 4u);
    // Heights grow by 180 for each card on top of 80: one card gives 260, two give 440 and three
    // give 620. The centre is then at 310.
    EXPECT_EQ(board.items[0].size, (ItemSize{340, 620}));
    EXPECT_EQ(board.items[0].position, ItemPosition::canvas(170, 310));
    // Card centres are relative to the frame and fall at 150, 330 and 510. With a card height of
    // 160 that leaves 20 between cards, and 30 below the last one: 620 - (510 + 80).
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(board.items[1 + j].position, ItemPosition::parent(170, 180 * j + 150)) << j;
}

TEST(TableCardsBoard, StatusesCompareExactly)
{
    // Unlike the Kanban import, grouping here is case-sensitive, so Done and done get a frame
    // each. A given title is kept with its outer spaces.
    const Board board = boardFromTableCards(QStringLiteral(" As given "), {card("a", "Done"), card("b", "done")});
    EXPECT_EQ(board.title, QStringLiteral(" As given "));
    ASSERT_EQ(board.items.size(), 4u);
    EXPECT_EQ(board.items[0].text, QStringLiteral("Done"));
    // Index 2 is the second frame, since the first frame and its single card come before it.
    EXPECT_EQ(board.items[2].text, QStringLiteral("done"));
    // No cards means no frames either, not an empty one.
    EXPECT_TRUE(boardFromTableCards(std::nullopt, {}).items.empty());
}

TEST(TableCardsBoard, CardTextIsHeadingThenLines)
{
    // Heading, body and details each hold a character or position that shows its handling: markup
    // characters must be escaped, and body lines come before detail lines.
    const QString html = tableCardHTML(card("H <1>", "S", std::nullopt, {"B"}, {"D & E"}));
    EXPECT_EQ(html, QStringLiteral("<p><strong>H &lt;1&gt;</strong></p><p>B</p><p>D &amp; E</p>"));
    // Read back: the bold heading, then the lines (runs of one style merge).
    const std::vector<TextRun> runs = RichText::runs(html);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (TextRun{.text = "H <1>", .bold = true}));
    // Paragraph breaks read back as line breaks. The one after the heading belongs to the plain
    // run, so the bold run ends cleanly at the heading text.
    EXPECT_EQ(runs[1], (TextRun{.text = "\nB\nD & E"}));
}

TEST(TableCardsBoard, PastedTableKeepsTheBodyBudgetAndNoStatusLast)
{
    const QString hundred(100, QLatin1Char('b'));
    // The Notes cell of the Long row spans three lines of 100 letters, as arg() fills in every %1.
    // The first line has no tabs and becomes the title, and Loose has an empty status cell.
    const QString text =
        QStringLiteral("Sprint\nTask\tNotes\tStatus\nLong\t%1\n%1\n%1\tDoing\nLoose\t\t\n").arg(hundred);
    const TableParser::Result parsed = TableParser::parse(text);
    const Board board = boardFromTableCards(parsed.title, parsed.cards);
    EXPECT_EQ(board.title, QStringLiteral("Sprint"));
    ASSERT_EQ(board.items.size(), 4u);
    EXPECT_EQ(board.items[0].text, QStringLiteral("Doing"));
    EXPECT_EQ(board.items[2].text, QStringLiteral("No status"));
    // No status is the second frame, so its centre is at 170 + 400, and with one card it is 260
    // high.
    EXPECT_EQ(board.items[2].position, ItemPosition::canvas(570, 130));
    const std::vector<TextRun> runs = RichText::runs(*board.items[1].text);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, QStringLiteral("Long"));
    // The limit applies to the body as a whole, not to each line: 100 + 100 + 40 letters make 240,
    // and the ellipsis marks the cut.
    EXPECT_EQ(runs[1].text, "\n" + hundred + "\n" + hundred + "\n" + QString(40, QLatin1Char('b')) + QChar(0x2026));
}
