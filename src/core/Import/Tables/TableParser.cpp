/*
 * Turns pasted text into cards in one pass through parse: line ends are unified, quoted cells go
 * through QuotedCells, an optional title line and header are taken off the front, and the
 * remaining lines are joined into rows. The widest remaining line sets how many tabs a row needs,
 * so title and header must be gone before that count is made. Columns are then detected over the
 * rows as a whole, and each row becomes a card or is skipped. A stage left with nothing to work on
 * ends the parse with LibraryError::noTable.
 */
#include "core/Import/Tables/TableParser.h"

#include "core/Import/ImportText.h"
#include "core/Import/Tables/QuotedCells.h"
#include "core/Model/Files/LibraryError.h"

#include <algorithm>

namespace zuvo {

namespace {

QString normalisedLineEnds(QString text)
{
    const bool hasOtherEnds = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x000B);
    });
    if (!hasOtherEnds)
        return text; // the usual case: nothing to copy
    // The pair goes first: replacing a lone carriage return earlier would turn one Windows line
    // end into two line breaks and so add an empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar end : {QChar(u'\r'), QChar(0x2028), QChar(0x000B)})
        text.replace(end, QLatin1Char('\n'));
    return text;
}

// An empty line counts as blank, because all_of is true for an empty range.
bool isBlank(const QString& line) { return std::all_of(line.begin(), line.end(), isSpaceOrTab); }

// A header is a first line with tabs that names a status column.
std::optional<QStringList> headerCells(const QString& line, const QuotedCells& quoted)
{
    if (!line.contains(QLatin1Char('\t')))
        return std::nullopt;
    QStringList cells;
    // Cells are restored, stripped and lower-cased before the lookup, so " Status " matches
    // "status". The whole cell must match: "status code" does not.
    for (const QString& piece : line.split(QLatin1Char('\t')))
        cells.append(strippedOfSpacesAndTabs(quoted.restored(piece)).toLower());
    const bool namesStatus = std::any_of(cells.begin(), cells.end(),
                                         [](const QString& cell) { return TableParser::statusNames().contains(cell); });
    if (!namesStatus)
        return std::nullopt;
    return cells;
}

} // namespace

const QStringList& TableParser::statusNames()
{
    static const QStringList names = {QStringLiteral("status"), QStringLiteral("state"), QStringLiteral("stage"),
                                      QStringLiteral("column")};
    return names;
}

const QStringList& TableParser::priorityNames()
{
    static const QStringList names = {QStringLiteral("priority")};
    return names;
}

const QStringList& TableParser::assigneeNames()
{
    static const QStringList names = {QStringLiteral("assignee"), QStringLiteral("assigned to"),
                                      QStringLiteral("owner")};
    return names;
}

const QStringList& TableParser::typeNames()
{
    static const QStringList names = {QStringLiteral("type"), QStringLiteral("label"), QStringLiteral("labels"),
                                      QStringLiteral("tag"),  QStringLiteral("tags"),  QStringLiteral("category")};
    return names;
}

const QStringList& TableParser::descriptionNames()
{
    static const QStringList names = {QStringLiteral("description"), QStringLiteral("notes"),
                                      QStringLiteral("details")};
    return names;
}

const QStringList& TableParser::dateNames()
{
    static const QStringList names = {
        QStringLiteral("date"),     QStringLiteral("start"), QStringLiteral("start date"), QStringLiteral("end"),
        QStringLiteral("end date"), QStringLiteral("due"),   QStringLiteral("due date")};
    return names;
}

TableParser::Result TableParser::parse(const QString& text)
{
    const QuotedCells quoted(normalisedLineEnds(text));
    QStringList lines = quoted.text().split(QLatin1Char('\n'));
    while (!lines.isEmpty() && isBlank(lines.last()))
        lines.removeLast();
    if (lines.isEmpty())
        throw LibraryError::noTable();

    Result result;
    const QString& first = lines.first();
    // A title needs a line after it, so a single line is never taken as one. A blank first line is
    // removed too, but leaves the title unset.
    if (lines.size() >= 2 && !first.contains(QLatin1Char('\t')) && !first.startsWith(QLatin1Char('['))) {
        const QString title = strippedOfSpacesAndTabs(quoted.restored(first));
        if (!title.isEmpty())
            result.title = title;
        lines.removeFirst();
    }

    std::optional<QStringList> header;
    if (!lines.isEmpty()) {
        header = headerCells(lines.first(), quoted);
        if (header)
            lines.removeFirst();
    }

    // The header is already gone, so only body lines count. Lines with 3, 1 and 2 tabs give 3, and
    // the last two are later joined into one row.
    qsizetype expectedTabs = 0;
    for (const QString& line : lines)
        expectedTabs = std::max(expectedTabs, line.count(QLatin1Char('\t')));
    if (expectedTabs == 0)
        throw LibraryError::noTable();

    std::vector<Row> rows = assembleRows(lines, expectedTabs);
    if (quoted.holdsStandIns()) {
        // Restoring waits until the cells are split, so a tab or line break it brings back cannot
        // create another column or row.
        for (Row& row : rows)
            for (QString& cell : row)
                cell = quoted.restored(cell).trimmed();
    }
    if (rows.empty())
        throw LibraryError::noTable();

    const Columns columns = detectColumns(rows, header);
    for (const Row& row : rows)
        if (std::optional<TableCard> c = card(row, columns))
            result.cards.push_back(std::move(*c));
    if (result.cards.empty())
        throw LibraryError::noTable();
    return result;
}

std::vector<TableParser::Row> TableParser::assembleRows(const QStringList& lines, qsizetype expectedTabs)
{
    std::vector<Row> rows;
    QString pending;
    qsizetype tabs = 0;
    for (const QString& line : lines) {
        const qsizetype lineTabs = line.count(QLatin1Char('\t'));
        // With 3 tabs expected, "a⇥b" followed by "c⇥d⇥e" (⇥ is a tab) has 1 + 2 tabs and gives
        // the four cells a, "b\nc", d and e.
        if (pending.isEmpty() && lineTabs >= expectedTabs) {
            rows.push_back(splitRow(line, expectedTabs + 1)); // a whole row on one line
            continue;
        }
        if (!pending.isEmpty())
            pending += QLatin1Char('\n');
        pending += line;
        tabs += lineTabs;
        if (tabs >= expectedTabs) {
            rows.push_back(splitRow(pending, expectedTabs + 1));
            pending.clear();
            tabs = 0;
        }
    }
    // Text left over with too few tabs still becomes a row, padded by splitRow; leftover white
    // space is dropped.
    if (!pending.trimmed().isEmpty())
        rows.push_back(splitRow(pending, expectedTabs + 1));
    return rows;
}

TableParser::Row TableParser::splitRow(const QString& text, qsizetype cellCount)
{
    Row cells;
    cells.reserve(cellCount);
    for (QStringView piece : QStringView(text).split(QLatin1Char('\t')))
        cells.append(piece.trimmed().toString());
    // Padding only lengthens a row. Joined lines can hold more tabs than expected, and the extra
    // cells are kept.
    while (cells.size() < cellCount)
        cells.append(QString());
    return cells;
}

} // namespace zuvo
