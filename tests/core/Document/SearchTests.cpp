/*
 * Runs text queries over small boards and checks which item ids come back and in what order. The
 * query and each item's text are folded to the same form, without case, diacritics or markup, and
 * then compared as substrings. A hit also needs a place on the board, a layout for ordinary items
 * or a path for connectors, since hits are sorted by position. The fixture therefore holds the
 * board, the layouts and the paths side by side, and most tests fill them by hand.
 */
#include "core/Document/Search/BoardSearch.h"

#include "core/Document/Layout/CanvasLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

using namespace zuvo;

namespace {

using Ids = std::vector<std::int64_t>;

// The item's text is HTML, as the search expects. The canvas position matters only where a test
// computes a real layout, because the fixture supplies its layouts separately.
BoardItem textItem(std::int64_t id, const QString& html, const QString& kind = "sticker")
{
    BoardItem item;
    item.id = id;
    item.setKindName(kind);
    item.position = ItemPosition::canvas(0, 0);
    item.size = ItemSize{100, 100};
    item.text = html;
    return item;
}

// Captions are raw JSON, so tests can pass malformed ones. No path is set here; a test has to add
// one for the connector to be found.
BoardItem connectorItem(std::int64_t id, JSONArray captions)
{
    BoardItem item;
    item.id = id;
    item.setKindName(QStringLiteral("connector"));
    item.connector = Connector{};
    item.connector->captions = std::move(captions);
    return item;
}

ItemLayout layoutAt(Point center, Size size = {100, 100}, double rotation = 0)
{
    ItemLayout l;
    l.center = center;
    l.size = size;
    l.rotation = rotation;
    return l;
}

// A board whose items are all laid out at the same place unless a layout is given.
struct Fixture {
    Board board;
    LayoutMap layouts;
    ConnectorPathMap paths;

    // Connectors get no layout even though the default argument offers one, since they are placed
    // by path. Layouts are keyed by id, so adding a second item with the same id replaces the
    // first one's layout.
    void add(BoardItem item, std::optional<ItemLayout> layout = layoutAt({0, 0}))
    {
        if (layout && !item.connector)
            layouts[item.id] = *layout;
        board.items.push_back(std::move(item));
    }
    // Takes the layouts and paths as they are at the time of the call, so a test can change them
    // between two searches.
    Ids search(const QString& query) const { return searchBoardText(query, board, layouts, paths); }
};

TEST(BoardSearch, BlankQueriesFindNothing)
{
    Fixture f;
    f.add(textItem(1, "<p>a b</p>"));
    // The text is a lone space, which a blank query would match if it were not trimmed first.
    f.add(textItem(2, "<p> </p>"));
    for (const QString& q : {QString(), QString("   "), u"\u00A0\u00A0"_qs, QString("\n\t \r\n")})
        EXPECT_TRUE(f.search(q).empty()) << q.toStdString();
    EXPECT_EQ(f.search("  a b\n"), Ids{1}); // the query itself is trimmed
}

struct FoldCase {
    const char* name;
    QString text;
    QString query;
    bool found;
};

std::ostream& operator<<(std::ostream& os, const FoldCase& c) { return os << c.name; }

class BoardSearchFolding : public ::testing::TestWithParam<FoldCase> {};

// Each case is one item with id 7, so the result is either that id or empty.
TEST_P(BoardSearchFolding, IgnoresCaseAndDiacritics)
{
    const FoldCase& c = GetParam();
    Fixture f;
    f.add(textItem(7, "<p>" + c.text + "</p>"));
    EXPECT_EQ(f.search(c.query), c.found ? Ids{7} : Ids{});
}

// Folding has to apply to both sides, so accents and decomposed letters appear now in the text and
// now in the query. The Greek pair needs accent removal and a common form for both sigmas. A query
// of marks alone folds to nothing, and an empty string is contained in every text, so it has to be
// rejected explicitly.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardSearchFolding,
    ::testing::Values(FoldCase{"query without accents", u"Caf\u00e9 cr\u00e8me"_qs, "cafe creme", true},
                      FoldCase{"query with accents, text without", "cafe", u"CAF\u00c9"_qs, true},
                      FoldCase{"capitals find lower case", "hello world", "WORLD", true},
                      FoldCase{"lower case finds capitals", "HELLO WORLD", "lo wo", true},
                      FoldCase{"decomposed text, precomposed query", u"Cre\u0300me"_qs, u"cr\u00e8me"_qs, true},
                      FoldCase{"precomposed text, decomposed query", u"na\u00efve"_qs, u"NAI\u0308VE"_qs, true},
                      FoldCase{"Greek with tonos and final sigma", u"\u03bf\u03b4\u03cc\u03c2"_qs,
                               u"\u039f\u0394\u039f\u03a3"_qs, true},
                      FoldCase{"Cyrillic case", u"\u041f\u0440\u0438\u0432\u0435\u0442"_qs,
                               u"\u043f\u0420\u0418\u0412\u0415\u0442"_qs, true},
                      FoldCase{"non-BMP letters pass through", u"note \U0001F600 here"_qs, u"\U0001F600 HERE"_qs, true},
                      FoldCase{"Hangul next to accented Latin", u"\ud55c\uad6d\uc5b4 \u00c9COLE"_qs,
                               u"\uad6d\uc5b4 \u00e9c"_qs, true},
                      FoldCase{"sign that decomposes to a marked letter", u"\u212b ring"_qs, "A RING", true},
                      FoldCase{"enclosing mark is dropped", u"step 1\u20e3 done"_qs, "step 1 done", true},
                      FoldCase{"different word", "coffee", "tea", false},
                      FoldCase{"diacritic does not make a letter optional", "cafe", "caffe", false},
                      FoldCase{"query of combining marks only", "cafe", u"\u0301"_qs, false}));

// Both kinds of space occur in the text and in the query, so all four pairings are checked.
TEST(BoardSearch, NoBreakSpaceMatchesPlainSpace)
{
    Fixture f;
    f.add(textItem(1, u"<p>two\u00A0words</p>"_qs));
    f.add(textItem(2, "<p>two words</p>"));
    EXPECT_EQ(f.search("two words"), (Ids{1, 2}));
    EXPECT_EQ(f.search(u"TWO\u00A0WORDS"_qs), (Ids{1, 2}));
}

TEST(BoardSearch, HTMLIsSearchedAsPlainText)
{
    Fixture f;
    f.add(textItem(1, "<p>Hello <b>bold</b> <span style=\"color: rgb(255,0,0)\">world</span></p>"));
    f.add(textItem(2, "<p>fish &amp; chips</p>"));
    // The phrase runs across two inline elements, so tags must vanish without leaving extra spaces
    // or breaks.
    EXPECT_EQ(f.search("hello bold world"), Ids{1});
    EXPECT_EQ(f.search("fish & chips"), Ids{2});
    EXPECT_TRUE(f.search("span").empty()); // markup is not text
    // The entity is decoded to a plain ampersand before matching, so its name cannot be found.
    EXPECT_TRUE(f.search("amp").empty());
}

TEST(BoardSearch, ConnectorsMatchTheirFirstCaptionAndOrderByPathStart)
{
    Fixture f;
    f.add(connectorItem(5, JSONArray{JSONObject{{"text", "<p>Depends <i>On</i></p>"}, {"position", 0.5}},
                                     JSONObject{{"text", "<p>second caption</p>"}}}));
    // The path starts at y 40, above the text item's top edge at 50, so the connector comes first
    // although its end lies lower.
    f.paths[5] = {{-500, 40}, {300, 300}};
    f.add(textItem(6, "<p>depends</p>"), layoutAt({0, 100})); // top-left (-50, 50)
    EXPECT_EQ(f.search("DEPENDS"), (Ids{5, 6}));
    // The match spans the start of the italic element inside the first caption.
    EXPECT_EQ(f.search("s on"), Ids{5});
    EXPECT_TRUE(f.search("second").empty());
}

// Each connector lacks one requirement: the caption is a string and not an object, the path is
// empty, the path is missing, or there are no captions. The first three contain the searched word,
// so only that lack can keep them out.
TEST(BoardSearch, ConnectorWithoutUsableCaptionOrPathIsNotFound)
{
    Fixture f;
    f.add(connectorItem(1, JSONArray{"<p>bare string caption</p>"}));
    f.paths[1] = {{0, 0}, {1, 1}};
    f.add(connectorItem(2, JSONArray{JSONObject{{"text", "<p>caption</p>"}}}));
    f.paths[2] = {};
    f.add(connectorItem(3, JSONArray{JSONObject{{"text", "<p>caption</p>"}}})); // no path at all
    f.add(connectorItem(4, JSONArray{}));
    f.paths[4] = {{0, 0}};
    EXPECT_TRUE(f.search("caption").empty());
}

// All four items hold the same text and have a layout, so only the kind decides.
TEST(BoardSearch, OnlySupportedKindsAreSearched)
{
    Fixture f;
    f.add(textItem(1, "<p>needle</p>", "card"));
    f.add(textItem(2, "<p>needle</p>", "kanban"));
    f.add(textItem(3, "<p>needle</p>", "usm"));
    f.add(textItem(4, "<p>needle</p>", "grid_text"));
    EXPECT_EQ(f.search("needle"), (Ids{2, 4}));
}

TEST(BoardSearch, SourceHTMLStandsInOnlyWhenThereIsNoText)
{
    Fixture f;
    BoardItem image = textItem(1, {}, "image");
    // The helper stores a null string, which still counts as a set value. Resetting makes the text
    // truly absent, and that is the condition for falling back to the source.
    image.text.reset();
    image.source = JSONObject{{"html", "<p>caption of the picture</p>"}};
    f.add(image);
    BoardItem withText = textItem(2, "<p>own text</p>", "image");
    withText.source = JSONObject{{"html", "<p>caption too</p>"}};
    f.add(withText);
    BoardItem nonString = textItem(3, {}, "image");
    nonString.text.reset();
    // A number in place of the HTML string must be passed over without an error.
    nonString.source = JSONObject{{"html", 42}};
    f.add(nonString);
    EXPECT_EQ(f.search("caption"), Ids{1});
    EXPECT_EQ(f.search("own"), Ids{2});
}

TEST(BoardSearch, ItemWithoutLayoutIsNotFound)
{
    Fixture f;
    // Passing nullopt leaves the item on the board but without an entry in the layout map.
    f.add(textItem(1, "<p>findme</p>"), std::nullopt);
    f.add(textItem(2, "<p>findme</p>"));
    EXPECT_EQ(f.search("findme"), Ids{2});

    // The same through the board's own layout: position none gets no layout.
    Board board;
    BoardItem placed = textItem(1, "<p>findme</p>");
    BoardItem unplaced = textItem(2, "<p>findme</p>");
    unplaced.position = ItemPosition(ItemPosition::None{});
    board.items = {placed, unplaced};
    const CanvasLayout layout(board);
    EXPECT_EQ(searchBoardText("findme", board, layout.layouts, layout.connectorPaths), Ids{1});
}

// The boxes are 100 by 100, so each corner is the centre minus 50. Item 4 has top -51, items 1, 3
// and 9 share -50, and item 2 has -40. In the shared row item 1 is further left, and 3 comes
// before 9 by id although it was added later.
TEST(BoardSearch, ReadingOrderIsTopThenLeftThenId)
{
    Fixture f;
    f.add(textItem(9, "<p>x</p>"), layoutAt({0, 0}));
    f.add(textItem(3, "<p>x</p>"), layoutAt({0, 0}));     // same corner: lower id first
    f.add(textItem(4, "<p>x</p>"), layoutAt({900, -1}));  // higher, though further right
    f.add(textItem(2, "<p>x</p>"), layoutAt({-900, 10})); // lower on the board
    f.add(textItem(1, "<p>x</p>"), layoutAt({-100, 0}));  // same row, further left
    EXPECT_EQ(f.search("x"), (Ids{4, 1, 3, 9, 2}));
}

TEST(BoardSearch, RotatedItemsOrderByTheirBoundingBox)
{
    Fixture f;
    // Unrotated top-left (50, -45).
    f.add(textItem(1, "<p>x</p>"), layoutAt({100, -35}, {100, 20}));
    // Turned a quarter: 20 wide and 100 tall on screen, top-left (-10, -50).
    f.add(textItem(2, "<p>x</p>"), layoutAt({0, 0}, {100, 20}, 90));
    // Top -50 comes before -45. Using the unrotated box would give item 2 the top -10 and reverse
    // the order.
    EXPECT_EQ(f.search("x"), (Ids{2, 1}));
    f.layouts[2].rotation = 0; // top-left (-50, -10): now below the first
    EXPECT_EQ(f.search("x"), (Ids{1, 2}));
}

TEST(BoardSearch, DuplicateIdsSearchOnlyTheFirstItem)
{
    Fixture f;
    f.add(textItem(1, "<p>apple</p>"));
    f.add(textItem(1, "<p>banana apple</p>"));
    // Two items match, but the id is reported once.
    EXPECT_EQ(f.search("apple"), Ids{1});
    EXPECT_TRUE(f.search("banana").empty());
}

// An ordering that compares NaN directly is not a valid one for std::sort, so this input could do
// more harm than a wrong order. Only the count and the last id are pinned; the order of the other
// three is left open.
TEST(BoardSearch, EmptyAndExtremeBoardsDoNotFail)
{
    EXPECT_TRUE(searchBoardText("x", Board{}, {}, {}).empty());

    Fixture f;
    const double big = std::numeric_limits<double>::max();
    f.add(textItem(1, "<p>x</p>"), layoutAt({1e300, -1e300}, {big, big}, 1e300));
    f.add(textItem(2, "<p>x</p>"), layoutAt({0, 0}, {0, 0}));
    f.add(textItem(3, "<p>x</p>"), layoutAt({NAN, NAN}));
    f.add(textItem(4, "<p>x</p>"), layoutAt({-1e308, 1e308}, {1e308, 1e308}));
    // Overflowing extents read as far up and left; a centre that is not a
    // number sorts last instead of breaking the sort.
    const Ids ids = f.search("x");
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids.back(), 3);
}

// The folding step on its own, which does not depend on a board. A no-break space becomes a plain
// space and an empty input stays empty.
TEST(FoldedForBoardSearch, DecomposesStripsMarksAndFolds)
{
    EXPECT_EQ(foldedForBoardSearch(u"\u00c9t\u00e9 \u00c0 PARIS"), "ete a paris");
    EXPECT_EQ(foldedForBoardSearch(u"a\u00A0b"), "a b");
    EXPECT_EQ(foldedForBoardSearch(u"ABC xyz 123"), "abc xyz 123");
    EXPECT_EQ(foldedForBoardSearch(u""), "");
}

// The needle is the query after trimming and folding. Blanks are removed at both ends, no-break
// spaces included, but kept inside. An empty needle stands for a query that finds nothing, so
// marks alone have to end up there too.
TEST(NormalizedNeedle, TrimsFoldsAndFindsNothingInBlanksOrMarksAlone)
{
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("  \u00c9t\u00e9 "), QStringLiteral("ete")},
        {QStringLiteral("\u00A0a\u00A0b\u00A0"), QStringLiteral("a b")},
        {QStringLiteral(" \u00A0 "), QString()},
        {QStringLiteral("\u0301\u0301"), QString()},
        {QString(), QString()},
    };
    for (const auto& [query, needle] : cases)
        EXPECT_EQ(normalizedNeedle(query), needle) << query.toStdString();
}

} // namespace
