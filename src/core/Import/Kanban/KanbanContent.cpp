/*
 * Converts kanban content to and from JSON and hashes it. Reading goes down from widget to column
 * to card, and a failure at any level is passed straight up, so a partly read widget is never
 * returned. Writing follows the same nesting and produces the members the readers require, so
 * written content reads back equal. The hashes nest likewise and cover the fields that equality
 * compares, so a new field has to be added to the reader, the writer and the hash together.
 */
#include "core/Import/Kanban/KanbanContent.h"

#include "core/Model/BoardItem.h"

#include <QHashFunctions>

#include <functional>

namespace zuvo {

namespace {

// Each reader gives none on the first member that breaks the form, which then
// fails the whole widget.

std::optional<QString> requiredString(const JSONObject& object, const char* key)
{
    const JSONValue* value = object.find(QString::fromLatin1(key));
    if (!value || !value->isString())
        return std::nullopt;
    return *value->asString();
}

// Absent and null both give an empty optional; any other type is a failure.
bool readOptionalString(const JSONObject& object, const char* key, std::optional<QString>& out)
{
    // The result tells whether the form holds, not whether a text was found; callers look at out
    // for that.
    const JSONValue* value = object.find(QString::fromLatin1(key));
    if (!value || value->isNull()) {
        out.reset();
        return true;
    }
    if (!value->isString())
        return false;
    out = *value->asString();
    return true;
}

const JSONArray* requiredArray(const JSONObject& object, const char* key)
{
    const JSONValue* value = object.find(QString::fromLatin1(key));
    // Null stands for both an absent member and one that is not an array. An empty array is valid
    // and gives a list without elements.
    return value ? value->asArray() : nullptr;
}

std::optional<KanbanContent::Card> readCard(const JSONValue& value)
{
    const JSONObject* object = value.asObject();
    if (!object)
        return std::nullopt;
    KanbanContent::Card card;
    auto title = requiredString(*object, "title");
    const JSONValue* description = object->find(QStringLiteral("hasDescription"));
    const JSONArray* tags = requiredArray(*object, "tags");
    // All required members are checked before any is dereferenced. The flag has to be a JSON
    // boolean; it does not fall back to the false that Card starts with.
    if (!title || !description || !description->isBool() || !tags)
        return std::nullopt;
    card.title = std::move(*title);
    card.hasDescription = *description->asBool();
    if (!readOptionalString(*object, "date", card.date) || !readOptionalString(*object, "priority", card.priority)
        || !readOptionalString(*object, "team", card.team))
        return std::nullopt;
    card.tags.reserve(tags->size());
    for (const JSONValue& tag : *tags) {
        // One tag that is not a string fails the card, and through it the whole widget, rather
        // than being skipped.
        if (!tag.isString())
            return std::nullopt;
        card.tags.push_back(*tag.asString());
    }
    return card;
}

std::optional<KanbanContent::Column> readColumn(const JSONValue& value)
{
    const JSONObject* object = value.asObject();
    if (!object)
        return std::nullopt;
    auto title = requiredString(*object, "title");
    const JSONArray* cards = requiredArray(*object, "cards");
    if (!title || !cards)
        return std::nullopt;
    KanbanContent::Column column;
    column.title = std::move(*title);
    column.cards.reserve(cards->size());
    for (const JSONValue& element : *cards) {
        auto card = readCard(element);
        if (!card)
            return std::nullopt;
        column.cards.push_back(std::move(*card));
    }
    return column;
}

JSONValue cardJSON(const KanbanContent::Card& card)
{
    std::vector<JSONObject::Member> members;
    members.emplace_back(QStringLiteral("title"), card.title);
    members.emplace_back(QStringLiteral("hasDescription"), card.hasDescription);
    // An absent optional is left out instead of written as null. The reader accepts both, so
    // either would come back as an empty optional.
    if (card.date)
        members.emplace_back(QStringLiteral("date"), *card.date);
    if (card.priority)
        members.emplace_back(QStringLiteral("priority"), *card.priority);
    if (card.team)
        members.emplace_back(QStringLiteral("team"), *card.team);
    // Tags are written even when there are none, because readCard rejects a card without the
    // array.
    std::vector<JSONValue> tags(card.tags.begin(), card.tags.end());
    members.emplace_back(QStringLiteral("tags"), JSONArray(std::move(tags)));
    return JSONObject(std::move(members));
}

JSONValue columnJSON(const KanbanContent::Column& column)
{
    std::vector<JSONValue> cards;
    cards.reserve(column.cards.size());
    for (const auto& card : column.cards)
        cards.push_back(cardJSON(card));
    return JSONObject{{QStringLiteral("title"), column.title}, {QStringLiteral("cards"), JSONArray(std::move(cards))}};
}

// Mixes a value into the running seed. The shifted copies of the seed make the outcome depend on
// order, which suits lists whose equality depends on order too. The arithmetic is unsigned, so
// overflow simply wraps.
void combine(std::size_t& seed, std::size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// An absent text gives 0. The added 1 keeps a present text whose own hash is 0 apart from an
// absent one.
std::size_t hashOptional(const std::optional<QString>& text) { return text ? qHash(*text) * 31 + 1 : 0; }

} // namespace

std::size_t KanbanContent::Card::hash() const
{
    std::size_t seed = qHash(title);
    combine(seed, std::hash<bool>()(hasDescription));
    combine(seed, hashOptional(date));
    combine(seed, hashOptional(priority));
    combine(seed, hashOptional(team));
    // The length goes in ahead of the elements, so lists of different lengths already diverge
    // before their first tag is mixed in.
    combine(seed, tags.size());
    for (const auto& tag : tags)
        combine(seed, qHash(tag));
    return seed;
}

std::size_t KanbanContent::Column::hash() const
{
    std::size_t seed = qHash(title);
    combine(seed, cards.size());
    for (const auto& card : cards)
        combine(seed, card.hash());
    return seed;
}

std::size_t KanbanContent::hash() const
{
    // Starts from the column count, so a widget without columns hashes to 0.
    std::size_t seed = columns.size();
    for (const auto& column : columns)
        combine(seed, column.hash());
    return seed;
}

JSONValue KanbanContent::jsonValue() const
{
    std::vector<JSONValue> list;
    list.reserve(columns.size());
    for (const auto& column : columns)
        list.push_back(columnJSON(column));
    return JSONObject{{QStringLiteral("columns"), JSONArray(std::move(list))}};
}

std::optional<KanbanContent> KanbanContent::fromJSONValue(const JSONValue* value)
{
    // A null pointer means the member was absent; it takes the same way out as a value that is not
    // an object.
    const JSONObject* object = value ? value->asObject() : nullptr;
    if (!object)
        return std::nullopt;
    const JSONArray* list = requiredArray(*object, "columns");
    if (!list)
        return std::nullopt;
    KanbanContent widget;
    widget.columns.reserve(list->size());
    for (const JSONValue& element : *list) {
        auto column = readColumn(element);
        if (!column)
            return std::nullopt;
        widget.columns.push_back(std::move(*column));
    }
    return widget;
}

std::optional<KanbanContent> KanbanContent::ofItem(const BoardItem& item)
{
    return fromJSONValue(item.source.member(QStringLiteral("kanban")));
}

} // namespace zuvo
