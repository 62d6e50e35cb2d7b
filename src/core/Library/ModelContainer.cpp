/*
 * Opens the library store, from a file or in memory, and hands it out in a ModelContainer once its
 * tables have the current schema. openFile makes the connection; prepare then reads the version
 * and creates, migrates or refuses the store. makeModelContainer runs both and turns failures of
 * the engine into StoreError.
 */
#include "core/Library/ModelContainer.h"

#include "core/Library/AppMigrationPlan.h"
#include "core/Library/StoreError.h"
#include "core/Model/FileBoardStore.h"
#include "core/Model/FileError.h"

#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace zuvo {

namespace {

// How long SQLite waits for another connection's lock before a call fails as busy.
constexpr int kBusyTimeoutMs = 2000;

StoreError notALibrary() { return StoreError(QStringLiteral("The file is not a Zuvo library.")); }

int readStoreVersion(SQLite::Database& db)
{
    SQLite::Statement query(db, "PRAGMA user_version");
    query.executeStep();
    return query.getColumn(0).getInt();
}

QSet<QString> names(SQLite::Statement& query)
{
    QSet<QString> result;
    while (query.executeStep())
        result.insert(QString::fromUtf8(query.getColumn(0).getText()));
    return result;
}

QSet<QString> tableNames(SQLite::Database& db)
{
    // An underscore is a wildcard in LIKE, so it is escaped here. SQLite's own tables, such as
    // sqlite_sequence, are left out.
    SQLite::Statement query(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    return names(query);
}

// Whether the store holds exactly the tables and columns of the schema.
bool matches(SQLite::Database& db, const VersionedSchema& schema)
{
    QSet<QString> expectedTables;
    for (const auto& record : schema.records)
        expectedTables.insert(QLatin1String(record.name));
    if (tableNames(db) != expectedTables)
        return false;
    for (const auto& record : schema.records) {
        SQLite::Statement query(db, "SELECT name FROM pragma_table_info(?1)");
        query.bind(1, record.name);
        QSet<QString> expectedColumns;
        for (const auto& a : record.attributes)
            expectedColumns.insert(QLatin1String(a.name));
        if (names(query) != expectedColumns)
            return false;
    }
    return true;
}

// Recognises the store before anything is written to it, then brings it to the
// current version.
void prepare(SQLite::Database& db)
{
    const int version = readStoreVersion(db);
    const VersionedSchema& current = AppMigrationPlan::currentSchema();
    if (version > current.storeVersion)
        throw StoreError(QStringLiteral("The library was saved by a newer version of Zuvo (store version %1).")
                             .arg(version));
    // Zero is what SQLite reports when no version was ever set. Without tables the store is blank
    // and gets the current schema; with tables it is taken for some other database and refused.
    if (version == 0) {
        if (!tableNames(db).isEmpty())
            throw notALibrary();
        AppMigrationPlan::createCurrent(db);
        return;
    }
    // A negative version has no schema and is refused here too. The tables are checked before
    // migrate because its stages assume those of the stated version.
    const VersionedSchema* schema = AppMigrationPlan::schema(version);
    if (!schema || !matches(db, *schema))
        throw notALibrary();
    AppMigrationPlan::migrate(db, version);
}

std::unique_ptr<SQLite::Database> openFile(const QString& path)
{
    const QFileInfo info(path);
    // An existing file is opened without OPEN_CREATE, so one that vanishes after this check fails
    // to open and is not replaced by a blank store.
    const bool existed = info.exists();
    if (existed && !info.isFile())
        throw notALibrary();
    if (!existed) {
        const QString folder = info.absolutePath();
        if (!QDir().mkpath(folder))
            throw FileError(folder, QStringLiteral("Could not create the folder"));
    }
    // The connection is used on the main thread only: no per-call locking.
    const int flags = SQLite::OPEN_READWRITE | (existed ? 0 : SQLite::OPEN_CREATE) | SQLite::OPEN_NOMUTEX;
    return std::make_unique<SQLite::Database>(QFile::encodeName(path).toStdString(), flags, kBusyTimeoutMs);
}

} // namespace

QString defaultStoreURL()
{
    // The data folder is the one that holds the board root.
    const auto root = FileBoardStore::defaultRoot();
    if (!root)
        throw StoreError(QStringLiteral("There is no folder for the application's data."));
    // A root of /data/Boards gives /data/Library.sqlite.
    return QDir(QFileInfo(*root).absolutePath()).filePath(QStringLiteral("Library.sqlite"));
}

std::shared_ptr<ModelContainer> makeModelContainer(bool inMemory, const std::optional<QString>& url)
{
    try {
        std::unique_ptr<SQLite::Database> db;
        QString location;
        // A given url wins over inMemory. A store in memory has an empty location.
        if (!url && inMemory) {
            db = std::make_unique<SQLite::Database>(
                ":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX);
        } else {
            location = url ? *url : defaultStoreURL();
            db = openFile(location);
        }
        prepare(*db);
        return std::make_shared<ModelContainer>(std::move(db), std::move(location));
    } catch (const SQLite::Exception& e) {
        // Only engine exceptions are reworded; a StoreError or FileError thrown above passes
        // through unchanged.
        throw StoreError::from(e);
    }
}

} // namespace zuvo
