/*
 * Keeps boards and spaces as rows, through statements prepared once and shared by all calls, with
 * StatementUse resetting a statement after each use. Listings go through list(), which compares a
 * stamp of the store with the one kept beside the last rows and reads again only when they differ.
 * Saves and deletes go through write(), which opens its own StoreTransaction; inside
 * performTransaction that becomes a savepoint, so the outer commit decides. A row with unexpected
 * value types is left out of a listing, but makes a lookup by id fail.
 */
#include "core/Library/Store/ModelStoreLibraryRepository.h"

#include "core/Library/SQLite/StoreError.h"
#include "core/Library/SQLite/StoreTransaction.h"

#include <sqlite3.h>

namespace zuvo {

namespace {

// The order matters: readBoard takes these columns by position from 0 and saveBoard binds them
// from 1, so title is column 1 when read and parameter 2 when written. A change here must also
// reach the placeholders and the update list of the upsert.
constexpr const char* kBoardColumns =
    "id, title, createdAt, modifiedAt, lastOpenedAt, isStarred, trashedAt, spaceID, previousSpaceID, sourceBoardID";
constexpr const char* kSpaceColumns = "id, name, createdAt, sortOrder";

std::string sql(std::initializer_list<const char*> parts)
{
    std::string s;
    for (const char* p : parts)
        s += p;
    return s;
}

// Thrown by the readers of one row; a listing skips such a row and counts it.
struct DamagedRow {};

DamagedRow damagedRow() { return {}; }

// Reads every row of a listing; a row that cannot be read is left out and
// counted, so one bad row never hides the rest of the library.
template <class Entry, class Read>
std::vector<Entry> readRows(SQLite::Statement& statement, Read read, std::size_t& damaged, std::size_t reserve = 0)
{
    std::vector<Entry> result;
    result.reserve(reserve);
    // Counted afresh at each reading, so the figure describes the latest listing and does not add
    // up over several.
    damaged = 0;
    while (statement.executeStep()) {
        try {
            // Only DamagedRow is caught: an engine error from the read or the step ends the whole
            // listing.
            result.push_back(read(statement));
        } catch (const DamagedRow&) {
            ++damaged;
        }
    }
    return result;
}

// Resets a shared statement however its use ends, so it never keeps a read
// open or a value bound.
struct StatementUse {
    explicit StatementUse(SQLite::Statement& s) : statement(s) {}
    ~StatementUse()
    {
        // After a failed step, resetting reports that step's error again. tryReset returns it as a
        // code, where reset would throw out of a destructor.
        statement.tryReset();
        try {
            statement.clearBindings();
        } catch (...) {
            // sqlite3_clear_bindings cannot fail; nothing to undo.
        }
    }
    SQLite::Statement& statement;
};

// Binding values.

void bindUUID(SQLite::Statement& s, int index, const QUuid& id)
{
    const QByteArray bytes = id.toRfc4122();
    s.bind(index, bytes.constData(), int(bytes.size()));
}

void bindUUID(SQLite::Statement& s, int index, const std::optional<QUuid>& id)
{
    // An absent id is bound as NULL, which readOptionalUUID turns back into nullopt.
    if (id)
        bindUUID(s, index, *id);
    else
        s.bind(index);
}

// A null QString is stored as empty text, not as NULL; the overload for an optional writes NULL.
void bindText(SQLite::Statement& s, int index, const QString& text) { s.bind(index, text.toStdString()); }

void bindText(SQLite::Statement& s, int index, const std::optional<QString>& text)
{
    if (text)
        bindText(s, index, *text);
    else
        s.bind(index);
}

void bindDate(SQLite::Statement& s, int index, const QDateTime& date)
{
    // Thrown while write() is binding, before the statement runs, so the transaction rolls back
    // with nothing stored.
    if (!date.isValid())
        throw StoreError(QStringLiteral("A date of the library entry is not valid."));
    s.bind(index, static_cast<std::int64_t>(date.toMSecsSinceEpoch()));
}

void bindDate(SQLite::Statement& s, int index, const std::optional<QDateTime>& date)
{
    if (date)
        bindDate(s, index, *date);
    else
        s.bind(index);
}

// Reading values.

QUuid readUUID(const SQLite::Column& c)
{
    // SQLite columns can hold values of other types than declared, and the getters would convert
    // them silently. The length check also guards the fixed 16-byte read below.
    if (c.getType() != SQLITE_BLOB || c.getBytes() != 16)
        throw damagedRow();
    return QUuid::fromRfc4122(QByteArrayView(static_cast<const char*>(c.getBlob()), 16));
}

std::optional<QUuid> readOptionalUUID(const SQLite::Column& c)
{
    if (c.isNull())
        return std::nullopt;
    return readUUID(c);
}

QString readText(const SQLite::Column& c)
{
    if (c.getType() != SQLITE_TEXT)
        throw damagedRow();
    // The text is fetched before its length, so that getBytes counts the UTF-8 form. Passing the
    // length keeps whatever follows an embedded zero character.
    const char* text = c.getText();
    return QString::fromUtf8(text, c.getBytes());
}

std::optional<QString> readOptionalText(const SQLite::Column& c)
{
    if (c.isNull())
        return std::nullopt;
    return readText(c);
}

QDateTime readDate(const SQLite::Column& c)
{
    if (c.getType() != SQLITE_INTEGER)
        throw damagedRow();
    // 86400000 reads as 1970-01-02 00:00 UTC.
    return QDateTime::fromMSecsSinceEpoch(c.getInt64(), Qt::UTC);
}

std::optional<QDateTime> readOptionalDate(const SQLite::Column& c)
{
    if (c.isNull())
        return std::nullopt;
    return readDate(c);
}

bool readFlag(const SQLite::Column& c)
{
    if (c.getType() != SQLITE_INTEGER)
        throw damagedRow();
    const std::int64_t value = c.getInt64();
    // A stored 2 makes the row damaged instead of passing as true.
    if (value != 0 && value != 1)
        throw damagedRow();
    return value == 1;
}

std::int64_t readInteger(const SQLite::Column& c)
{
    if (c.getType() != SQLITE_INTEGER)
        throw damagedRow();
    return c.getInt64();
}

BoardEntry readBoard(const SQLite::Statement& s)
{
    BoardEntry e;
    e.id = readUUID(s.getColumn(0));
    e.title = readText(s.getColumn(1));
    e.createdAt = readDate(s.getColumn(2));
    e.modifiedAt = readDate(s.getColumn(3));
    e.lastOpenedAt = readOptionalDate(s.getColumn(4));
    e.isStarred = readFlag(s.getColumn(5));
    e.trashedAt = readOptionalDate(s.getColumn(6));
    e.spaceID = readOptionalUUID(s.getColumn(7));
    e.previousSpaceID = readOptionalUUID(s.getColumn(8));
    e.sourceBoardID = readOptionalText(s.getColumn(9));
    return e;
}

SpaceEntry readSpace(const SQLite::Statement& s)
{
    SpaceEntry e;
    e.id = readUUID(s.getColumn(0));
    e.name = readText(s.getColumn(1));
    e.createdAt = readDate(s.getColumn(2));
    e.sortOrder = readInteger(s.getColumn(3));
    return e;
}

// Runs f and turns failures of the database engine into StoreError.
template <class F> decltype(auto) storeCall(F&& f)
{
    // Only engine exceptions are converted; a StoreError thrown inside f passes through unchanged.
    try {
        return f();
    } catch (const SQLite::Exception& e) {
        throw StoreError::from(e);
    }
}

} // namespace

struct ModelStoreLibraryRepository::Statements {
    explicit Statements(SQLite::Database& db)
        : allBoards(db, sql({"SELECT ", kBoardColumns, " FROM LibraryBoard ORDER BY rowid"})),
          oneBoard(db, sql({"SELECT ", kBoardColumns, " FROM LibraryBoard WHERE id = ?1 LIMIT 1"})),
          allSpaces(db, sql({"SELECT ", kSpaceColumns, " FROM LibrarySpace ORDER BY sortOrder, rowid"})),
          // An upsert keeps the row, and so its place in library order.
          saveBoard(db, sql({"INSERT INTO LibraryBoard (", kBoardColumns,
                             ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT (id) DO UPDATE SET "
                             "title = excluded.title, createdAt = excluded.createdAt, "
                             "modifiedAt = excluded.modifiedAt, lastOpenedAt = excluded.lastOpenedAt, "
                             "isStarred = excluded.isStarred, trashedAt = excluded.trashedAt, "
                             "spaceID = excluded.spaceID, previousSpaceID = excluded.previousSpaceID, "
                             "sourceBoardID = excluded.sourceBoardID"})),
          saveSpace(db, sql({"INSERT INTO LibrarySpace (", kSpaceColumns,
                             ") VALUES (?1, ?2, ?3, ?4) ON CONFLICT (id) DO UPDATE SET "
                             "name = excluded.name, sortOrder = excluded.sortOrder"})),
          deleteBoard(db, "DELETE FROM LibraryBoard WHERE id = ?1"),
          deleteSpace(db, "DELETE FROM LibrarySpace WHERE id = ?1"), dataVersion(db, "PRAGMA data_version")
    {
    }

    SQLite::Statement allBoards;
    SQLite::Statement oneBoard;
    // Spaces with an equal sortOrder come out by rowid, so ties keep a definite order.
    SQLite::Statement allSpaces;
    SQLite::Statement saveBoard;
    // The update list leaves out createdAt: saving an existing space keeps its stored creation
    // date, whatever the entry holds. The board upsert does overwrite it.
    SQLite::Statement saveSpace;
    SQLite::Statement deleteBoard;
    SQLite::Statement deleteSpace;
    SQLite::Statement dataVersion;
};

ModelStoreLibraryRepository::ModelStoreLibraryRepository(std::shared_ptr<ModelContainer> container)
    : container_(std::move(container))
{
    storeCall([&] { statements_ = std::make_unique<Statements>(container_->mainContext()); });
}

// Defined here because destroying the unique_ptr needs the complete Statements type, which the
// header only declares.
ModelStoreLibraryRepository::~ModelStoreLibraryRepository() = default;

// Neither number is enough alone: sqlite3_total_changes64 counts rows changed by this connection,
// while data_version moves when another connection commits. Saving one board takes ownChanges from
// 7 to 8, say, and leaves otherCommits as it was.
ModelStoreLibraryRepository::ContentStamp ModelStoreLibraryRepository::contentStamp()
{
    ContentStamp stamp;
    stamp.ownChanges = sqlite3_total_changes64(container_->mainContext().getHandle());
    StatementUse use(statements_->dataVersion);
    if (use.statement.executeStep())
        stamp.otherCommits = use.statement.getColumn(0).getInt64();
    return stamp;
}

template <class Entry, class Read>
std::vector<Entry> ModelStoreLibraryRepository::list(SQLite::Statement& statement, Read read,
                                                     std::optional<Listing<Entry>>& kept, std::size_t& damaged,
                                                     std::size_t reserve)
{
    // Taken before the rows are read. If another process commits in between, newer rows are kept
    // under an older stamp and the next call merely reads again; a stamp taken afterwards could
    // mark old rows as current.
    const ContentStamp stamp = contentStamp();
    // A kept listing leaves the damage count alone, as it still belongs to these same rows.
    if (kept && kept->stamp == stamp)
        return kept->rows;
    std::vector<Entry> rows;
    {
        StatementUse use(statement);
        rows = readRows<Entry>(use.statement, read, damaged, reserve);
    }
    // Rows read inside a transaction may yet be rolled back, which no stamp
    // shows: only a listing of committed rows is kept.
    if (sqlite3_get_autocommit(container_->mainContext().getHandle()))
        kept = Listing<Entry>{stamp, rows};
    else
        kept.reset();
    return rows;
}

std::vector<BoardEntry> ModelStoreLibraryRepository::boards()
{
    return storeCall([&] {
        auto result = list(statements_->allBoards, readBoard, boardListing_, damagedBoards_, boardCountHint_);
        // Only a hint for reserving: after 300 boards the next reading starts with room for 300,
        // and may still grow.
        boardCountHint_ = result.size();
        return result;
    });
}

std::vector<SpaceEntry> ModelStoreLibraryRepository::spaces()
{
    return storeCall([&] { return list(statements_->allSpaces, readSpace, spaceListing_, damagedSpaces_, 0); });
}

std::optional<BoardEntry> ModelStoreLibraryRepository::board(const QUuid& id)
{
    return storeCall([&]() -> std::optional<BoardEntry> {
        StatementUse use(statements_->oneBoard);
        bindUUID(use.statement, 1, id);
        if (!use.statement.executeStep())
            return std::nullopt;
        try {
            return readBoard(use.statement);
        } catch (const DamagedRow&) {
            // DamagedRow is known only in this file, so it must not escape; nullopt would wrongly
            // say that the board does not exist.
            throw StoreError(QStringLiteral("The library store holds a damaged row."));
        }
    });
}

// Reports a change in the total once. With 2 damaged boards and 1 damaged space the first call
// gives a message for 3 and the next gives nothing. A fall to 0 is recorded silently, so 3 damaged
// rows found later are reported again. The counts come from the last listings, so list first.
std::optional<QString> ModelStoreLibraryRepository::takeDamageReport()
{
    const std::size_t damaged = damagedBoards_ + damagedSpaces_;
    if (damaged == reportedDamage_)
        return std::nullopt;
    reportedDamage_ = damaged;
    if (damaged == 0)
        return std::nullopt;
    return damagedRowsMessage(damaged);
}

void ModelStoreLibraryRepository::write(SQLite::Statement& statement,
                                        const std::function<void(SQLite::Statement&)>& bind)
{
    storeCall([&] {
        // Should the engine have ended an open transaction by itself (after an
        // I/O error, say), a write inside it must not go in as one of its own.
        if (transactionDepth_ > 0 && sqlite3_get_autocommit(container_->mainContext().getHandle()))
            throw StoreError(QStringLiteral("The library store ended the transaction."));
        StoreTransaction transaction(container_->mainContext());
        {
            // The block resets the statement before the commit. If binding or running throws, the
            // reset likewise comes first and the rollback after it.
            StatementUse use(statement);
            bind(statement);
            statement.exec();
        }
        transaction.commit();
    });
}

void ModelStoreLibraryRepository::saveBoard(const BoardEntry& e)
{
    write(statements_->saveBoard, [&](SQLite::Statement& s) {
        bindUUID(s, 1, e.id);
        bindText(s, 2, e.title);
        bindDate(s, 3, e.createdAt);
        bindDate(s, 4, e.modifiedAt);
        bindDate(s, 5, e.lastOpenedAt);
        s.bind(6, e.isStarred ? 1 : 0);
        bindDate(s, 7, e.trashedAt);
        bindUUID(s, 8, e.spaceID);
        bindUUID(s, 9, e.previousSpaceID);
        bindText(s, 10, e.sourceBoardID);
    });
}

void ModelStoreLibraryRepository::saveSpace(const SpaceEntry& e)
{
    write(statements_->saveSpace, [&](SQLite::Statement& s) {
        bindUUID(s, 1, e.id);
        bindText(s, 2, e.name);
        bindDate(s, 3, e.createdAt);
        s.bind(4, static_cast<std::int64_t>(e.sortOrder));
    });
}

// An id without a row deletes nothing and still succeeds.
void ModelStoreLibraryRepository::deleteBoard(const QUuid& id)
{
    write(statements_->deleteBoard, [&](SQLite::Statement& s) { bindUUID(s, 1, id); });
}

void ModelStoreLibraryRepository::deleteSpace(const QUuid& id)
{
    write(statements_->deleteSpace, [&](SQLite::Statement& s) { bindUUID(s, 1, id); });
}

// Runs body between begin and commit; a nested call becomes a savepoint. Exceptions from body
// reach the caller as they were thrown, because body runs outside storeCall.
void ModelStoreLibraryRepository::performTransaction(const std::function<void()>& body)
{
    auto transaction = storeCall([&] { return std::make_unique<StoreTransaction>(container_->mainContext()); });
    // Raised only once the transaction has begun, so a failed begin leaves the depth unchanged.
    ++transactionDepth_;
    try {
        body();
    } catch (...) {
        --transactionDepth_;
        throw; // the transaction rolls back as it goes
    }
    // Lowered before the commit, which may throw: a depth left above 0 would make write() refuse
    // every later save outside a transaction.
    --transactionDepth_;
    storeCall([&] { transaction->commit(); });
}

} // namespace zuvo
