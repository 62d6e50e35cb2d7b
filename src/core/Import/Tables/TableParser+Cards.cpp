// One table row as a card: heading, body within its budget, details, status.
#include "core/Import/Tables/TableParser.h"

#include "core/Import/ImportText.h"

#include <QStringBuilder>

namespace zuvo {

namespace {

constexpr qsizetype kBodyBudget = 240;

// Rows may be shorter than the header, so a column that was found can still lie past the end of
// this row.
QString cellAt(const TableParser::Row& row, std::optional<qsizetype> column)
{
    if (!column || *column < 0 || *column >= row.size())
        return {}; // a missing cell reads as an empty one
    return row[*column];
}

void appendDetail(QStringList& details, const char* label, const QString& cell)
{
    if (!cell.isEmpty())
        details.append(QLatin1String(label) % QLatin1String(": ") % cell);
}

// "[" + at least one character other than "]" + "]", and nothing else.
bool isBracketedToken(const QString& text)
{
    // "[KEY-1]" passes; "[]" is too short and "[a][b]" has an inner "]". The size test comes
    // first, so front() and back() are not called on an empty text.
    return text.size() >= 3 && text.front() == QLatin1Char('[') && text.back() == QLatin1Char(']')
           && !QStringView(text).sliced(1, text.size() - 2).contains(QLatin1Char(']'));
}

} // namespace

TableParser::Heading TableParser::headingCell(const QString& cell)
{
    // Some trackers copy "[KEY-1]?Title?More" with the line breaks turned into "?".
    QString replaced;
    // `text` may come to view `replaced`, which is why that string is declared outside the block
    // below.
    QStringView text(cell);
    // Both marks are required, so an ordinary title that ends in a question mark keeps it.
    if (cell.startsWith(QLatin1Char('[')) && cell.contains(QLatin1String("]?"))) {
        replaced = QString(cell).replace(QLatin1Char('?'), QLatin1Char('\n'));
        text = replaced;
    }

    QStringList pieces;
    for (QStringView piece : text.split(QLatin1Char('\n'))) {
        QString stripped = strippedOfSpacesAndTabs(piece);
        if (!stripped.isEmpty())
            pieces.append(std::move(stripped));
    }
    if (pieces.isEmpty())
        return {};

    // Braces evaluate their items from left to right, so `pieces` is copied after its first
    // element has been taken out.
    Heading result{pieces.takeFirst(), pieces};
    // A key alone makes a poor heading, so the next line joins it: "[KEY-1]?Title?More" gives the
    // heading "[KEY-1] Title" and the line "More".
    if (!result.lines.isEmpty() && isBracketedToken(result.heading))
        result.heading += QLatin1Char(' ') + result.lines.takeFirst();
    return result;
}

// Lines of 200, 100 and 5 graphemes give the first whole, 40 of the second with an ellipsis, and
// nothing of the third, as the budget is then -60. A line that uses up the budget exactly is not
// marked as cut.
QStringList TableParser::limitBody(const QStringList& lines)
{
    QStringList body;
    qsizetype budget = kBodyBudget;
    for (const QString& line : lines) {
        if (budget <= 0)
            break;
        const qsizetype length = graphemeCount(line);
        if (length <= budget)
            body.append(line);
        else
            body.append(graphemePrefix(line, budget) + QChar(0x2026));
        budget -= length;
    }
    return body;
}

// The row's first cell supplies the heading whatever the columns say. Description lines follow the
// heading cell's remaining lines and share the body budget with them.
std::optional<TableCard> TableParser::card(const Row& row, const Columns& columns)
{
    Heading heading = headingCell(row.isEmpty() ? QString() : row.front());

    const QString description = cellAt(row, columns.description);
    if (!description.isEmpty())
        for (const QString& piece : description.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            heading.lines.append(piece);

    TableCard card;
    appendDetail(card.details, "Assignee", cellAt(row, columns.assignee));
    const QString priority = cellAt(row, columns.priority);
    appendDetail(card.details, "Priority", priority);
    appendDetail(card.details, "Type", cellAt(row, columns.type));

    QStringList dates;
    for (qsizetype column : columns.dates) {
        const QString cell = cellAt(row, column);
        // Ten characters hold a day written as "dddd-dd-dd" and drop a time that follows it.
        if (!cell.isEmpty())
            dates.append(graphemePrefix(cell, 10));
    }
    if (!dates.isEmpty())
        card.details.append(QStringLiteral("Dates: ") + dates.join(QStringLiteral(" \u2192 ")));

    card.status = cellAt(row, columns.status);
    if (card.status.isEmpty())
        card.status = QStringLiteral("No status");

    // Without a heading, the first description line moves up and leaves the body. With neither
    // there is no card, even if the row has a status or details.
    if (heading.heading.isEmpty()) {
        if (heading.lines.isEmpty())
            return std::nullopt;
        heading.heading = heading.lines.takeFirst();
    }
    card.heading = heading.heading;
    card.body = limitBody(heading.lines);
    // The detail line keeps the priority as written; just this lookup uses lower case.
    card.priority = taskPriority(priority.toLower());
    return card;
}

} // namespace zuvo
