/*
 * Builds kanban columns from the CSV text of a table export. The header row is mapped to roles,
 * each data row is read through that map into a card, and StatusColumns files the card under its
 * status. A text without a title column, or without a data row holding text, is refused with a
 * LibraryError before any card is made.
 */
#include "core/Import/Tables/MiroTableExport.h"

#include "core/Import/Tables/CSVReader.h"
#include "core/Import/ImportText.h"
#include "core/Import/Tables/MiroDate.h"
#include "core/Model/Files/LibraryError.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace zuvo {

namespace {

// The values index both kRoleNames and RoleColumns, so a new role goes before count, with its name
// at the same place in kRoleNames.
enum class Role { title, status, description, startDate, endDate, priority, team, tags, count };

constexpr std::array<const char16_t*, static_cast<std::size_t>(Role::count)> kRoleNames = {
    u"title", u"status", u"description", u"start date", u"end date", u"priority", u"team", u"tags"};

// Column index of each role; -1 when the header has no such cell.
using RoleColumns = std::array<qsizetype, static_cast<std::size_t>(Role::count)>;

// Names match whole, after trimming and lowercasing: the header "Status, Title ,title" gives
// status 0 and title 1, and leaves the other roles at -1.
RoleColumns roleColumns(const QStringList& header)
{
    RoleColumns columns;
    columns.fill(-1);
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QString name = strippedOfSpacesAndTabs(header[i]).toLower();
        for (std::size_t role = 0; role < kRoleNames.size(); ++role)
            if (columns[role] < 0 && name == QStringView(kRoleNames[role]))
                columns[role] = i; // the leftmost cell of a name wins
    }
    return columns;
}

bool holdsText(const QStringList& row)
{
    return std::any_of(row.begin(), row.end(), [](const QString& cell) {
        return std::any_of(cell.begin(), cell.end(), [](QChar c) { return !isSpaceOrTab(c); });
    });
}

class RowLookup {
public:
    RowLookup(const QStringList& row, const RoleColumns& columns) : row_(row), columns_(columns) {}

    // The role's cell without white space at both ends; "" when missing.
    QString operator()(Role role) const
    {
        const qsizetype column = columns_[static_cast<std::size_t>(role)];
        // A row may be shorter than the header: with the team in column 6, a row of three cells
        // has no team rather than an index out of range.
        if (column < 0 || column >= row_.size())
            return {};
        return row_[column].trimmed();
    }

private:
    // Both members are references, so a lookup must not outlive the row and the column map it was
    // built from.
    const QStringList& row_;
    const RoleColumns& columns_;
};

std::optional<QString> nonEmpty(QString text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// Order and repeats are kept, blank pieces are not: "red, ,blue,red" gives red, blue, red.
std::vector<QString> tags(const QString& text)
{
    std::vector<QString> result;
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString tag = strippedOfSpacesAndTabs(piece);
        if (!tag.isEmpty())
            result.push_back(std::move(tag));
    }
    return result;
}

// The text with each code point case-folded: two texts give the same key
// exactly when they compare equal ignoring case.
QString caseFoldedKey(const QString& text)
{
    QString folded;
    folded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair is joined before folding, since its halves have no case of their own. A
        // lone surrogate is folded as a single unit.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        folded += QStringView(QChar::fromUcs4(QChar::toCaseFolded(c)));
    }
    return folded;
}

// The columns by status, ignoring case; the first spelling names the column.
class StatusColumns {
public:
    explicit StatusColumns(std::vector<KanbanContent::Column> columns) : columns_(std::move(columns))
    {
        // The loop reads the member, as the parameter of nearly the same name has already been
        // moved from.
        for (std::size_t i = 0; i < columns_.size(); ++i)
            index_.insert(caseFoldedKey(columns_[i].title), i);
    }

    void place(const QString& status, KanbanContent::Card card)
    {
        const QString key = caseFoldedKey(status);
        auto found = index_.constFind(key);
        if (found == index_.constEnd()) {
            // The size before the push is the place the new column is about to get. Places are
            // stored rather than pointers because a growing vector moves its columns.
            found = index_.insert(key, columns_.size());
            columns_.push_back(KanbanContent::Column{status, {}});
        }
        columns_[*found].cards.push_back(std::move(card));
    }

    // Empties the columns but not the index, so nothing may be placed after this call.
    std::vector<KanbanContent::Column> take() { return std::move(columns_); }

private:
    std::vector<KanbanContent::Column> columns_;
    QHash<QString, std::size_t> index_; // seeded per process, so no text makes it slow
};

} // namespace

std::vector<KanbanContent::Column> kanbanColumnsFromCSV(const QString& text)
{
    const CSVTable table = parseCSV(text);
    if (table.empty())
        throw LibraryError::notATableCSV();
    const RoleColumns columns = roleColumns(table.front());
    if (columns[static_cast<std::size_t>(Role::title)] < 0)
        throw LibraryError::notATableCSV();

    // The pointers stay valid because the table is const and outlives the loop over them.
    std::vector<const QStringList*> dataRows;
    for (auto row = table.begin() + 1; row != table.end(); ++row)
        if (holdsText(*row))
            dataRows.push_back(&*row);
    // Text in any cell counts, even under a header no role matches. Such rows pass here but are
    // skipped below, which can leave the three starting columns empty.
    if (dataRows.empty())
        throw LibraryError::emptyTable();

    // These three come first in the result, in this order, even without cards. A status "DONE"
    // lands in "Done"; an unknown one such as "Blocked" gets a new column behind them.
    StatusColumns result({{QStringLiteral("To Do"), {}}, {QStringLiteral("Doing"), {}}, {QStringLiteral("Done"), {}}});
    for (const QStringList* row : dataRows) {
        const RowLookup value(*row, columns);
        QString status = value(Role::status);
        // Covers both a blank cell and a table that has no status column.
        if (status.isEmpty())
            status = QStringLiteral("To Do");
        const QString title = value(Role::title);
        const QString description = value(Role::description);
        // Skipping before place() keeps a row without title and description from creating a column
        // for its status.
        if (title.isEmpty() && description.isEmpty())
            continue;

        KanbanContent::Card card;
        card.title = title;
        // Just the presence of a description is recorded on the card, not its text.
        card.hasDescription = !description.isEmpty();
        card.date = miroDateRange(value(Role::startDate), value(Role::endDate));
        card.priority = nonEmpty(value(Role::priority));
        card.team = nonEmpty(value(Role::team));
        card.tags = tags(value(Role::tags));
        result.place(status, std::move(card));
    }
    return result.take();
}

} // namespace zuvo
