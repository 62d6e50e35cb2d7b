#pragma once
// Reads a table copied as tab-separated text (a spreadsheet, a task list) into
// cards: an optional title line, an optional header naming a status column,
// rows whose cells may span lines, and column roles found from the header or,
// without one, guessed from the values.
#include "core/Import/Tables/TableCard.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zuvo {

struct TableParser {
    TableParser() = delete;

    // The role of each column by index; column 0 gives the card's heading.
    struct Columns {
        std::optional<qsizetype> status;
        std::optional<qsizetype> priority;
        std::optional<qsizetype> assignee;
        std::optional<qsizetype> type;
        std::optional<qsizetype> description;
        std::vector<qsizetype> dates; // in column order
        bool operator==(const Columns&) const = default;
    };

    struct Result {
        std::optional<QString> title;
        std::vector<TableCard> cards; // never empty
        bool operator==(const Result&) const = default;
    };

    using Row = QStringList;

    // Throws LibraryError::noTable when the text holds no usable table.
    static Result parse(const QString& text);

    // Joins lines until their tabs reach the expected count, so a cell may hold
    // line breaks; each row has at least expectedTabs + 1 cells.
    static std::vector<Row> assembleRows(const QStringList& lines, qsizetype expectedTabs);
    // Cells trimmed of white space, padded with empty ones to `cellCount`.
    static Row splitRow(const QString& text, qsizetype cellCount);
    static Columns detectColumns(const std::vector<Row>& rows, const std::optional<QStringList>& header);
    // None when the row has neither a heading nor any line of description.
    static std::optional<TableCard> card(const Row& row, const Columns& columns);

    struct Heading {
        QString heading;
        QStringList lines;
        bool operator==(const Heading&) const = default;
    };
    static Heading headingCell(const QString& cell);
    // The lines within a budget of 240 characters; a line that overruns it is
    // cut and ends with "…", and nothing follows it.
    static QStringList limitBody(const QStringList& lines);

    // The header names of each role (lower case).
    static const QStringList& statusNames();
    static const QStringList& priorityNames();
    static const QStringList& assigneeNames();
    static const QStringList& typeNames();
    static const QStringList& descriptionNames();
    static const QStringList& dateNames();
};

} // namespace zuvo
