// Which column plays which role: named by the header, or guessed from values.
#include "core/Import/Tables/TableParser.h"

#include <QSet>

#include <algorithm>
#include <string_view>

namespace zuvo {

namespace {

constexpr qsizetype kMaxDistinctValues = 12;

// Position in the header decides, not the order of `names`: if two header cells match, the left
// one wins. The comparison is exact, including letter case.
std::optional<qsizetype> leftmostNamed(const QStringList& header, const QStringList& names)
{
    for (qsizetype i = 0; i < header.size(); ++i)
        if (names.contains(header[i]))
            return i;
    return std::nullopt;
}

TableParser::Columns namedColumns(const QStringList& header)
{
    TableParser::Columns columns;
    columns.status = leftmostNamed(header, TableParser::statusNames());
    columns.priority = leftmostNamed(header, TableParser::priorityNames());
    columns.assignee = leftmostNamed(header, TableParser::assigneeNames());
    columns.type = leftmostNamed(header, TableParser::typeNames());
    columns.description = leftmostNamed(header, TableParser::descriptionNames());
    // Unlike the other roles, dates take every matching column, from left to right, which is also
    // the order in which a card joins them.
    for (qsizetype i = 0; i < header.size(); ++i)
        if (TableParser::dateNames().contains(header[i]))
            columns.dates.push_back(i);
    return columns;
}

// The non-empty cells of each column over all rows, in row order.
std::vector<QStringList> columnValues(const std::vector<TableParser::Row>& rows, qsizetype columnCount)
{
    std::vector<QStringList> values(static_cast<std::size_t>(columnCount));
    // Cells past `columnCount` are ignored and short rows add nothing, so a list may be shorter
    // than the number of rows.
    for (const TableParser::Row& row : rows)
        for (qsizetype c = 0; c < columnCount && c < row.size(); ++c)
            if (!row[c].isEmpty())
                values[static_cast<std::size_t>(c)].append(row[c]);
    return values;
}

// The number of distinct values, counted up to one past the limit.
qsizetype distinctCount(const QStringList& values, qsizetype limit = kMaxDistinctValues)
{
    QSet<QString> seen;
    for (const QString& value : values) {
        seen.insert(value);
        if (seen.size() > limit)
            break;
    }
    return seen.size();
}

// Whether the text starts with four digits, "-", two digits, "-", two digits
// (any decimal digits, as "\d" matches them).
bool startsWithDay(const QString& text)
{
    static constexpr char pattern[] = "dddd-dd-dd";
    qsizetype i = 0;
    for (const char kind : std::string_view(pattern)) {
        if (i >= text.size())
            return false;
        char32_t c = text[i].unicode();
        ++i;
        // A digit outside the basic plane takes two code units but must match a single "d" of the
        // pattern.
        if (QChar::isHighSurrogate(c) && i < text.size() && text[i].isLowSurrogate())
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), text[i++].unicode());
        // Nothing after the tenth character is looked at, so a day followed by a time passes too.
        if (kind == '-' ? c != U'-' : QChar::category(c) != QChar::Number_DecimalDigit)
            return false;
    }
    return true;
}

bool isDateColumn(const QStringList& values)
{
    if (values.isEmpty())
        return false;
    const qsizetype matches = std::count_if(values.begin(), values.end(), startsWithDay);
    // At least 70 percent of the non-empty cells must match, in whole numbers: 7 of 10 passes (70
    // >= 70), 2 of 3 does not (20 < 21).
    return matches * 10 >= values.size() * 7;
}

bool isPriorityColumn(const QStringList& values)
{
    // The empty check is needed because all_of is true for an empty list, which would make a blank
    // column the priority.
    return !values.isEmpty() && std::all_of(values.begin(), values.end(), [](const QString& v) {
        return v.compare(u"low", Qt::CaseInsensitive) == 0 || v.compare(u"medium", Qt::CaseInsensitive) == 0
               || v.compare(u"high", Qt::CaseInsensitive) == 0;
    });
}

bool containsLetter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), text[++i].unicode());
        if (QChar::isLetter(c))
            return true;
    }
    return false;
}

bool hasRole(const TableParser::Columns& columns, qsizetype c)
{
    // Column 0 counts as taken because TableParser::card reads the heading from it.
    return c == 0 || columns.status == c || columns.priority == c || columns.assignee == c || columns.type == c
           || columns.description == c
           || std::find(columns.dates.begin(), columns.dates.end(), c) != columns.dates.end();
}

// Assigns roles in a fixed order, each pass skipping columns taken before: dates and priority have
// the strictest patterns, then status, then the roles that depend on it. `rows` must not be empty,
// and the first row's length sets how many columns are considered.
TableParser::Columns guessedColumns(const std::vector<TableParser::Row>& rows)
{
    TableParser::Columns columns;
    const qsizetype n = rows.front().size();
    const std::vector<QStringList> values = columnValues(rows, n);
    auto valuesOf = [&](qsizetype c) -> const QStringList& { return values[static_cast<std::size_t>(c)]; };
    auto isDate = [&](qsizetype c) {
        return std::find(columns.dates.begin(), columns.dates.end(), c) != columns.dates.end();
    };

    for (qsizetype c = 1; c < n; ++c)
        if (isDateColumn(valuesOf(c)))
            columns.dates.push_back(c);
    for (qsizetype c = 1; c < n && !columns.priority; ++c)
        if (isPriorityColumn(valuesOf(c)))
            columns.priority = c;

    const qsizetype rowCount = static_cast<qsizetype>(rows.size());
    for (qsizetype c = 1; c < n && !columns.status; ++c) {
        const QStringList& v = valuesOf(c);
        // A status must be filled in at least 70 percent of all rows, so 10 rows need 7 filled
        // cells.
        if (columns.priority == c || isDate(c) || v.size() * 10 < rowCount * 7)
            continue;
        const qsizetype distinct = distinctCount(v);
        // At least one value must repeat. Four cells with two different values qualify (2 < 4),
        // while ten different titles in ten rows do not (10 < 10 is false).
        if (distinct <= kMaxDistinctValues && distinct < v.size())
            columns.status = c;
    }
    // The remaining guesses build on the status column; without one, just the dates and the
    // priority are returned.
    if (!columns.status)
        return columns;

    // The assignee is sought to the right of the status, and the leftmost fitting column wins.
    for (qsizetype c = *columns.status + 1; c < n; ++c) {
        const QStringList& v = valuesOf(c);
        if (hasRole(columns, c) || v.isEmpty() || distinctCount(v) > kMaxDistinctValues)
            continue;
        // One value without a letter, such as a plain number, rules the column out.
        if (std::all_of(v.begin(), v.end(), containsLetter)) {
            columns.assignee = c;
            break;
        }
    }
    // The last column becomes the type if it is still free and not blank. It is tried after the
    // assignee, which may already have claimed it.
    if (!hasRole(columns, n - 1) && !valuesOf(n - 1).isEmpty())
        columns.type = n - 1;
    // The column next to the heading can still be free here just when the status lies further
    // right.
    if (n > 1 && !hasRole(columns, 1) && !valuesOf(1).isEmpty())
        columns.description = 1;
    return columns;
}

} // namespace

TableParser::Columns TableParser::detectColumns(const std::vector<Row>& rows, const std::optional<QStringList>& header)
{
    // With a header, names alone decide: a role that no header cell names stays empty and is not
    // guessed from the values.
    if (header)
        return namedColumns(*header);
    // guessedColumns reads rows.front(), so an empty table must return before it.
    if (rows.empty())
        return {};
    return guessedColumns(rows);
}

} // namespace zuvo
