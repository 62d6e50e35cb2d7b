/*
 * Compares a cached text search with the plain one by random testing: for the same query, board
 * and layout both must give equal results. Each round starts with eight random items and an empty
 * cache, then alternates between running the queries through both searches and making one small
 * edit to the item list. Because the cache lives on while the board changes under it, an entry
 * kept from an earlier board would show up as a difference.
 */
#include "BoardWindowTestBoards.h"
#include "core/BoardWindow/Find/BoardTextSearchCache.h"
#include "core/Document/Search/BoardSearch.h"

#include <gtest/gtest.h>

#include <random>

namespace zuvo {
namespace {

using namespace zuvo::test;

// The words come in near pairs that differ in case, accent or the spelling of ß, next to blank
// texts, a no-break space, a combining accent and HTML that reads differently as plain text.
const char* const kWords[] = {"Plan",       "plán", "PLANNING", "idea",       "Idée",  "straße",          "STRASSE",
                              "\u00A0plan", "",     "   ",      "cafe\u0301", "&amp;", "<b>bold</b> plan"};
const char* const kKinds[] = {"sticker", "shape", "text", "frame", "image", "grid", "unknown", "line"};

BoardItem randomItem(std::mt19937& random, std::int64_t id)
{
    const auto pick = [&](auto& table) { return table[random() % std::size(table)]; };
    BoardItem item;
    // A quarter of the items are connectors, a quarter carry their text in the html field of
    // source, and the default takes the other half. Connector ends are drawn from 0 to 7, the ids
    // a round starts with, so they may coincide or name an item since removed.
    switch (random() % 4) {
    case 0:
        item = withCaption(connectorBetween(id, std::int64_t(random() % 8), std::int64_t(random() % 8)),
                           QStringLiteral("<p>%1</p>").arg(QString::fromUtf8(pick(kWords))));
        break;
    case 1: {
        item = canvasItem(id, QString::fromLatin1(pick(kKinds)), double(random() % 5) * 100,
                          double(random() % 5) * 100);
        JSONObject source;
        source.set(QStringLiteral("html"), QStringLiteral("<p>%1</p>").arg(QString::fromUtf8(pick(kWords))));
        item.source = JSONValue(source);
        break;
    }
    default:
        item = withText(
            canvasItem(id, QString::fromLatin1(pick(kKinds)), double(random() % 5) * 100, double(random() % 5) * 100),
            QStringLiteral("<p>%1 %2</p>").arg(QString::fromUtf8(pick(kWords)), QString::fromUtf8(pick(kWords))));
        item.rotation = double(random() % 4) * 30;
        if (random() % 6 == 0)
            item.parent = std::int64_t(random() % 8); // some nest, some loop, some dangle
    }
    return item;
}

// The cached search answers exactly as the plain search, across edits that
// change texts, kinds, order and ids.
TEST(BoardTextSearchCacheTests, AgreesWithTheBoardSearchAcrossEdits)
{
    const QString queries[] = {QStringLiteral("plan"),      QStringLiteral("PLAN"), QStringLiteral(" idee "),
                               QStringLiteral("strasse"),   QStringLiteral("café"), QStringLiteral("&"),
                               QStringLiteral("bold plan"), QStringLiteral(""),     QStringLiteral("\u0301")};
    // The fixed seed repeats the same draws on each run, so the round and edit in a failure
    // message lead back to the same board.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        std::vector<BoardItem> items;
        for (std::int64_t id = 0; id < 8; ++id)
            items.push_back(randomItem(random, id));
        // Must stay outside the edit loop: a new cache for each edit would start empty and never
        // be asked about a changed board.
        BoardTextSearchCache cache;
        for (int edit = 0; edit < 12; ++edit) {
            const Board board = boardOf(items);
            const CanvasLayout layout(board);
            for (const QString& query : queries) {
                EXPECT_EQ(cache.search(query, board, layout.layouts, layout.connectorPaths),
                          searchBoardText(query, board, layout.layouts, layout.connectorPaths))
                    << "round " << round << " edit " << edit << " query " << query.toStdString();
            }
            // One edit: replace, insert, remove or move an item, or repeat an id.
            const std::size_t at = random() % items.size();
            switch (random() % 5) {
            case 0:
                items[at] = randomItem(random, items[at].id);
                break;
            case 1:
                // The ids run from 100 to 111, one for each edit, so an insert never meets an id
                // already in the list.
                items.insert(items.begin() + std::ptrdiff_t(at), randomItem(random, 100 + edit));
                break;
            case 2:
                // The last item is never removed, since an empty list would make the choice of the
                // next position divide by zero.
                if (items.size() > 1)
                    items.erase(items.begin() + std::ptrdiff_t(at));
                break;
            case 3:
                std::rotate(items.begin(), items.begin() + std::ptrdiff_t(at), items.end());
                break;
            case 4:
                // Two items now share an id but mostly not their content, which a cache going by
                // id alone would mix up.
                items.push_back(randomItem(random, items[at].id));
                break;
            }
        }
    }
}

} // namespace
} // namespace zuvo
