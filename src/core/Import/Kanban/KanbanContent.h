#pragma once
// The content of a kanban item: columns of cards, kept in the item's source
// data under "kanban" so that it travels through board.json like any other
// widget data. Reading never throws: data of the wrong shape gives no widget.
#include "core/Model/JSONValue.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace zuvo {

struct BoardItem;

struct KanbanContent {
    struct Card {
        QString title;
        bool hasDescription = false;     // drawn as an icon pill
        std::optional<QString> date;     // shown as given
        std::optional<QString> priority; // "high", "medium", "low" (any case) get their own colours
        std::optional<QString> team;
        std::vector<QString> tags;

        bool operator==(const Card&) const = default;
        std::size_t hash() const;
    };

    struct Column {
        QString title;
        std::vector<Card> cards;

        bool operator==(const Column&) const = default;
        std::size_t hash() const;
    };

    std::vector<Column> columns;

    bool operator==(const KanbanContent&) const = default;
    std::size_t hash() const;

    // The widget as a JSON value: {"columns": [{"title", "cards": [{"title",
    // "hasDescription", "date"?, "priority"?, "team"?, "tags"}]}]}. Absent
    // optionals are left out.
    JSONValue jsonValue() const;

    // The widget held by a JSON value; none when the value is absent, null, not
    // an object, or breaks the form above in any place: a required member
    // missing or of the wrong JSON type, or an optional one neither a string nor
    // null. Other members are ignored.
    static std::optional<KanbanContent> fromJSONValue(const JSONValue* value);
    static std::optional<KanbanContent> fromJSONValue(const JSONValue& value) { return fromJSONValue(&value); }

    // The widget of an item: its source's "kanban" member, read as above.
    static std::optional<KanbanContent> ofItem(const BoardItem& item);
};

} // namespace zuvo

template <> struct std::hash<zuvo::KanbanContent> {
    std::size_t operator()(const zuvo::KanbanContent& w) const { return w.hash(); }
};
