/*
 * Checks that kanban content survives the trip between JSON and its C++ form, and that irregular
 * input yields nothing at all. Text is parsed into a JSONValue and handed to fromJSONValue, whose
 * optional result holds either the whole widget or no value. Writing goes the other way through
 * jsonValue, and the result is compared as parsed values, so spacing in the literals does not
 * matter. One sample widget with awkward values feeds the round trip, equality and board item
 * tests, so a change to it affects all three.
 */
#include "core/Import/Kanban/KanbanContent.h"

#include "core/Model/BoardItem.h"
#include "core/Model/JSON/JSONReader.h"

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

// The view borrows the characters and finds its length from the terminating null, so the text has
// to be null-terminated.
JSONValue json(const char* text) { return parseJSON(QByteArrayView(text)); }

std::optional<KanbanContent> read(const char* text)
{
    const JSONValue value = json(text);
    return KanbanContent::fromJSONValue(value);
}

// Leaves every field except the title at its default; tests rely on that meaning no description,
// no tags and no optional values.
KanbanContent::Card card(QString title)
{
    KanbanContent::Card c;
    c.title = std::move(title);
    return c;
}

// Gathers the values most likely to be lost in a round trip: quotes, a slash and a non-ASCII
// character in a title, an empty tag, a card with an empty title and a column without cards.
KanbanContent sampleWidget()
{
    KanbanContent::Card full = card(QStringLiteral("Ship the release/notes \"now\" ✓"));
    full.hasDescription = true;
    full.date = QStringLiteral("2024-03-01");
    full.priority = QStringLiteral("High");
    full.team = QStringLiteral("Platform");
    // The empty tag sits in the middle, so dropping it on reading or writing would move "q1" and
    // make the widgets unequal. The first and last tags differ, which the tag order check needs
    // for its swap.
    full.tags = {QStringLiteral("backend"), QStringLiteral(""), QStringLiteral("q1")};
    // An empty title is still a title: it has to be written as an empty string, because a card
    // without the member is rejected on reading.
    KanbanContent::Card bare = card(QString());
    KanbanContent widget;
    widget.columns.push_back({QStringLiteral("To do"), {full, bare}});
    widget.columns.push_back({QStringLiteral("Done"), {}});
    return widget;
}

} // namespace

TEST(KanbanContent, ReadsEveryFieldInOrder)
{
    // The keys "extra" and "unknown" are there to be ignored, even with nested data inside. The
    // second card covers both ways to leave an optional out: its date is null, while priority and
    // team are missing.
    const auto widget = read(R"({"columns": [
        {"title": "Doing", "extra": 1, "cards": [
            {"title": "A", "hasDescription": true, "date": "May 3", "priority": "low", "team": "Web",
             "tags": ["x", "y"], "unknown": {"deep": [1, 2]}},
            {"title": "B", "hasDescription": false, "date": null, "tags": []}]},
        {"title": "Empty", "cards": []}]})");
    ASSERT_TRUE(widget);
    // A fatal check, because the lines below index into the vector and would read past its end if
    // a column were missing.
    ASSERT_EQ(widget->columns.size(), 2u);
    const auto& doing = widget->columns[0];
    EXPECT_EQ(doing.title, "Doing");
    ASSERT_EQ(doing.cards.size(), 2u);
    EXPECT_EQ(doing.cards[0].title, "A");
    EXPECT_TRUE(doing.cards[0].hasDescription);
    EXPECT_EQ(doing.cards[0].date, QStringLiteral("May 3"));
    EXPECT_EQ(doing.cards[0].priority, QStringLiteral("low"));
    EXPECT_EQ(doing.cards[0].team, QStringLiteral("Web"));
    EXPECT_EQ(doing.cards[0].tags, (std::vector<QString>{"x", "y"}));
    EXPECT_FALSE(doing.cards[1].hasDescription);
    EXPECT_FALSE(doing.cards[1].date);
    EXPECT_FALSE(doing.cards[1].priority);
    EXPECT_FALSE(doing.cards[1].team);
    EXPECT_TRUE(doing.cards[1].tags.empty());
    EXPECT_EQ(widget->columns[1].title, "Empty");
    EXPECT_TRUE(widget->columns[1].cards.empty());
}

TEST(KanbanContent, EmptyColumnListIsAValidWidget)
{
    // An empty array counts as columns that are present; an object without the member is among the
    // rejected cases below.
    const auto widget = read(R"({"columns": []})");
    ASSERT_TRUE(widget);
    EXPECT_TRUE(widget->columns.empty());
}

// Any break of the form fails the whole widget, wherever it is.
TEST(KanbanContent, IrregularDataGivesNoWidget)
{
    // The entries work inwards from the root value to columns, cards and card fields. Title,
    // cards, hasDescription and tags must be present with the right type, and nothing is
    // converted: 1 and "true" are no booleans. The date, priority and team may be absent, but a
    // value of another type, such as 5 for the date, fails the read.
    const char* const cases[] = {
        R"("kanban")",
        R"(42)",
        R"(1e308)",
        R"([])",
        R"([{"columns": []}])",
        R"(null)",
        R"(true)",
        R"({})",
        R"({"columns": null})",
        R"({"columns": {}})",
        R"({"columns": "none"})",
        R"({"columns": [1]})",
        R"({"columns": [null]})",
        R"({"columns": [{"cards": []}]})",
        R"({"columns": [{"title": 5, "cards": []}]})",
        R"({"columns": [{"title": null, "cards": []}]})",
        R"({"columns": [{"title": "T"}]})",
        R"({"columns": [{"title": "T", "cards": {}}]})",
        R"({"columns": [{"title": "T", "cards": ["card"]}]})",
        R"({"columns": [{"title": "T", "cards": [{"title": "c", "hasDescription": false}]}]})",
        R"({"columns": [{"title": "T", "cards": [{"title": "c", "hasDescription": 1, "tags": []}]}]})",
        R"({"columns": [{"title": "T", "cards": [{"title": "c", "hasDescription": "true", "tags": []}]}]})",
        R"({"columns": [{"title": "T", "cards": [{"title": "c", "hasDescription": null, "tags": []}]}]})",
        R"({"columns": [{"title": "T", "cards": [{"hasDescription": true, "tags": []}]}]})",
        R"({"columns": [{"title": "T", "cards": [{"title": 1e308, "hasDescription": true, "tags": []}]}]})",
        R"({"columns": [{"title": "T", "cards": [{"title": "c", "hasDescription": true, "tags": "a"}]}]})",
        R"({"columns": [{"title": "T", "cards": [{"title": "c", "hasDescription": true, "tags": ["a", 2]}]}]})",
        R"({"columns": [{"title": "T", "cards": [{"title": "c", "hasDescription": true, "tags": [null]}]}]})",
        R"({"columns": [{"title": "T", "cards": [{"title": "c", "hasDescription": true, "tags": [], "date": 5}]}]})",
        R"({"columns": [{"title": "T", "cards": [{"title": "c", "hasDescription": true, "tags": [], "priority": false}]}]})",
        R"({"columns": [{"title": "T", "cards": [{"title": "c", "hasDescription": true, "tags": [], "team": ["a"]}]}]})",
        // One bad card among good ones still fails everything.
        R"({"columns": [{"title": "A", "cards": [{"title": "ok", "hasDescription": true, "tags": []}]},
                        {"title": "B", "cards": [{"title": "bad", "hasDescription": true}]}]})",
    };
    // A non-fatal check keeps the loop going after a failure, and the streamed text tells which
    // entry was accepted.
    for (const char* text : cases)
        EXPECT_FALSE(read(text)) << text;
    EXPECT_FALSE(KanbanContent::fromJSONValue(nullptr));
}

TEST(KanbanContent, AbsentOptionalsAreLeftOutWhenWritten)
{
    const auto widget = read(R"({"columns": [{"title": "T", "cards": [
        {"title": "c", "hasDescription": false, "date": null, "tags": []}]}]})");
    ASSERT_TRUE(widget);
    const JSONValue written = widget->jsonValue();
    // These pointers reach into the tree held by the local value above, so that value must stay
    // alive while they are used. A missing key gives a null pointer, which the checks below rely
    // on.
    const JSONValue* cardValue = &(*written.member("columns")->asArray())[0];
    cardValue = &(*cardValue->member("cards")->asArray())[0];
    EXPECT_FALSE(cardValue->member("date"));
    EXPECT_FALSE(cardValue->member("priority"));
    EXPECT_FALSE(cardValue->member("team"));
    // Comparing the whole card also catches unexpected extra keys. A false hasDescription and an
    // empty tag list are still written, since the reader refuses a card without them.
    EXPECT_EQ(*cardValue, json(R"({"title": "c", "hasDescription": false, "tags": []})"));
}

TEST(KanbanContent, JSONFormHasTheDocumentedShape)
{
    KanbanContent widget;
    KanbanContent::Card c = card(QStringLiteral("Fix"));
    c.priority = QStringLiteral("medium");
    c.tags = {QStringLiteral("bug")};
    widget.columns.push_back({QStringLiteral("Now"), {c}});
    // The date and team were not set, so the expected object has no keys for them, while the false
    // description flag appears.
    EXPECT_EQ(widget.jsonValue(), json(R"({"columns": [{"title": "Now", "cards": [
        {"title": "Fix", "hasDescription": false, "priority": "medium", "tags": ["bug"]}]}]})"));
}

TEST(KanbanContent, RoundTripGivesAnEqualWidget)
{
    const KanbanContent widget = sampleWidget();
    const auto back = KanbanContent::fromJSONValue(widget.jsonValue());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, widget);
    // Equal widgets have to give equal hashes, or a hash lookup could miss content that compares
    // as the same.
    EXPECT_EQ(back->hash(), widget.hash());
    // An empty optional never equals a widget, so this comparison also proves that the written
    // empty widget could be read back.
    EXPECT_EQ(KanbanContent::fromJSONValue(KanbanContent().jsonValue()), KanbanContent());
}

TEST(KanbanContent, EqualityComparesEveryFieldAndOrder)
{
    const KanbanContent base = sampleWidget();
    KanbanContent tagOrder = base;
    // Both lists hold the same tags afterwards, so only a comparison that respects order can tell
    // them apart.
    std::swap(tagOrder.columns[0].cards[0].tags[0], tagOrder.columns[0].cards[0].tags[2]);
    KanbanContent emptyDate = base;
    emptyDate.columns[0].cards[1].date = QString(); // present but empty is not absent
    KanbanContent columnOrder = base;
    std::swap(columnOrder.columns[0], columnOrder.columns[1]);
    for (const KanbanContent* other : {&tagOrder, &emptyDate, &columnOrder})
        EXPECT_NE(*other, base);
}

TEST(KanbanContent, ReadsFromTheItemSourceKanbanMember)
{
    BoardItem item;
    // The kind stays kanban throughout, so the outcomes below depend on the source alone.
    item.kind = ItemKind::kanban;
    EXPECT_FALSE(KanbanContent::ofItem(item)); // source null
    item.source = json(R"(["kanban"])");
    EXPECT_FALSE(KanbanContent::ofItem(item));
    item.source = json(R"({"other": {"columns": []}})");
    EXPECT_FALSE(KanbanContent::ofItem(item));
    // Here the member exists but its value is no widget, which gives the same empty result as a
    // missing member.
    for (const char* member : {R"("text")", "3", "[]", "null"}) {
        item.source = JSONObject{{QStringLiteral("kanban"), json(member)}};
        EXPECT_FALSE(KanbanContent::ofItem(item)) << member;
    }
    const KanbanContent widget = sampleWidget();
    // The extra member beside the kanban one must not disturb the read.
    item.source = JSONObject{{QStringLiteral("kanban"), widget.jsonValue()}, {QStringLiteral("x"), 1}};
    EXPECT_EQ(KanbanContent::ofItem(item), widget);
}

TEST(KanbanContent, LargeWidgetsReadWhole)
{
    std::vector<JSONValue> cards;
    for (int i = 0; i < 2000; ++i)
        cards.push_back(JSONObject{{QStringLiteral("title"), QString::number(i)},
                                   {QStringLiteral("hasDescription"), i % 2 == 0},
                                   {QStringLiteral("tags"), JSONArray{QStringLiteral("t")}}});
    std::vector<JSONValue> columns;
    // Each column gets its own copy of the 2000 cards, so the read has to get through 20 * 2000 =
    // 40,000 cards.
    for (int i = 0; i < 20; ++i)
        columns.push_back(
            JSONObject{{QStringLiteral("title"), QString::number(i)}, {QStringLiteral("cards"), JSONArray(cards)}});
    const auto widget = KanbanContent::fromJSONValue(JSONObject{{QStringLiteral("columns"), JSONArray(columns)}});
    ASSERT_TRUE(widget);
    ASSERT_EQ(widget->columns.size(), 20u);
    // Looks at the last column and its last card, where content cut short by a limit would show
    // first.
    EXPECT_EQ(widget->columns[19].cards.size(), 2000u);
    EXPECT_EQ(widget->columns[19].cards[1999].title, "1999");
}
