#pragma once
// Places every part of a kanban widget on a fixed grid of columns, cards and
// pills, in layout points with the origin at the widget's top-left corner and
// y growing downward. Text is never measured: widths and line counts are
// estimated from character counts, so a widget always gets the same layout.
#include "core/Model/Geometry/Point.h"
#include "core/Model/Geometry/Rect.h"
#include "core/Model/Geometry/Size.h"
#include "core/Import/Kanban/KanbanContent.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace zuvo {

struct KanbanLayout {
    struct PillKind {
        enum class Case { priority, description, date, tag, team };
        Case kind = Case::tag;
        QString priorityText; // the priority's text; empty for every other case

        static PillKind priority(QString text) { return {Case::priority, std::move(text)}; }
        static PillKind description() { return {Case::description, {}}; }
        static PillKind date() { return {Case::date, {}}; }
        static PillKind tag() { return {Case::tag, {}}; }
        static PillKind team() { return {Case::team, {}}; }

        bool operator==(const PillKind&) const = default;
    };

    struct Pill {
        QString label;
        PillKind kind;
        Rect rect;
        bool operator==(const Pill&) const = default;
    };

    struct Card {
        QString title;
        Rect rect;                   // the whole card
        Rect titleRect;              // the title's text box
        std::int64_t titleLines = 1; // estimated
        std::vector<Pill> pills;
        bool operator==(const Card&) const = default;
    };

    struct Column {
        QString title;
        std::int64_t index = 0;
        Rect chipRect;     // the coloured title chip
        Point countOrigin; // where the card count goes
        std::vector<Card> cards;
        bool operator==(const Column&) const = default;
    };

    std::vector<Column> columns;
    Size size; // the whole widget

    bool operator==(const KanbanLayout&) const = default;

    static KanbanLayout make(const KanbanContent& widget);
    static Card layoutCard(const KanbanContent::Card& card, double x, double y);
    // Estimated lines of a card title 37 characters wide; at least 1.
    static std::int64_t titleLineCount(const QString& title);
    // The pills of a card in drawing order: description, date, tags, priority, team.
    static std::vector<std::pair<QString, PillKind>> pills(const KanbanContent::Card& card);
};

// The number of user-perceived characters (grapheme clusters) of a text.
std::int64_t perceivedCharacterCount(const QString& text);

} // namespace zuvo
