#include "core/Library/Store/ModelContainer.h"

#include "core/Library/Migration/AppMigrationPlan.h"
#include "core/Library/SQLite/StoreError.h"
#include "core/Library/SQLite/StoreTransaction.h"
#include "core/Model/Files/FileBoardStore.h"
#include "core/Model/Files/FileError.h"
#include "core/Model/Files/FolderCopy.h"

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdio>

namespace zuvo {

namespace {

// How long an opening or a write waits for another process holding the lock.
constexpr int kBusyTimeoutMs = 5000;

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
    SQLite::Statement query(
        db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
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

// The first line PRAGMA quick_check gives for a store that is not sound.
std::optional<QString> damage(SQLite::Database& db)
{
    SQLite::Statement query(db, "PRAGMA quick_check");
    if (!query.executeStep())
        return QStringLiteral("no answer to the check");
    const QString first = QString::fromUtf8(query.getColumn(0).getText());
    if (first == QLatin1String("ok"))
        return std::nullopt;
    return first;
}

// Keeps the store as it was before an upgrade: "<name>.bak" beside it,
// replacing an older copy. Runs inside the write lock, before anything is
// written, so the copy is of the store this process is about to upgrade and
// no other process can upgrade it meanwhile. The copy is read through a second
// connection (the engine's backup cannot read from a connection that holds
// the write lock, and the file must not be opened behind the engine's back:
// closing another descriptor of it would drop the engine's locks), into a
// temporary name that replaces the old copy only once it is whole and of an
// older version.
void keepBackup(const QString& location, int version)
{
    const QString backup = location + QStringLiteral(".bak");
    const QString partial = backup + QStringLiteral(".partial");
    removePath(partial); // left by an upgrade that was cut short
    {
        SQLite::Database source(QFile::encodeName(location).toStdString(), SQLite::OPEN_READONLY, kBusyTimeoutMs);
        SQLite::Database copy(QFile::encodeName(partial).toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        SQLite::Backup(copy, source).executeStep(-1);
        if (readStoreVersion(copy) != version) {
            throw StoreError(QStringLiteral("The copy of the library made before its upgrade did not match it."));
        }
    }
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(backup).constData()) != 0)
        throw FileError::fromSystem(backup, QStringLiteral("Could not keep a copy of the library"), errno);
}

// Recognises the store before anything is written to it, then brings it to the
// current version, all under the write lock, taken first: a second process
// opening the same store waits here (up to the busy timeout) and then reads
// what the first one wrote, never a half-made schema. A store file is copied
// before its upgrade.
void prepare(SQLite::Database& db, const QString& location)
{
    StoreTransaction transaction(db);
    if (const auto problem = damage(db))
        throw StoreError(QStringLiteral("The library store is damaged and was left as it is (%1).").arg(*problem));
    const int version = readStoreVersion(db);
    const VersionedSchema& current = AppMigrationPlan::currentSchema();
    if (version > current.storeVersion)
        throw StoreError(
            QStringLiteral("The library was saved by a newer version of Zuvo (store version %1).").arg(version));
    if (version == 0) {
        if (!tableNames(db).isEmpty())
            throw notALibrary();
        AppMigrationPlan::createCurrent(db);
        transaction.commit();
        return;
    }
    const VersionedSchema* schema = AppMigrationPlan::schema(version);
    if (!schema || !matches(db, *schema))
        throw notALibrary();
    if (version < current.storeVersion) {
        if (!location.isEmpty())
            keepBackup(location, version);
        AppMigrationPlan::migrate(db, version);
    }
    transaction.commit();
}

std::unique_ptr<SQLite::Database> openFile(const QString& path)
{
    const QFileInfo info(path);
    const bool existed = info.exists();
    if (existed && !info.isFile())
        throw notALibrary();
    if (!existed) {
        makeFolderPath(info.absolutePath());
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
    return QDir(QFileInfo(*root).absolutePath()).filePath(QStringLiteral("Library.sqlite"));
}

std::shared_ptr<ModelContainer> makeModelContainer(bool inMemory, const std::optional<QString>& url)
{
    try {
        std::unique_ptr<SQLite::Database> db;
        QString location;
        if (!url && inMemory) {
            db = std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE
                                                                    | SQLite::OPEN_NOMUTEX);
        } else {
            location = url ? *url : defaultStoreURL();
            db = openFile(location);
        }
        prepare(*db, location);
        return std::make_shared<ModelContainer>(std::move(db), std::move(location));
    } catch (const SQLite::Exception& e) {
        throw StoreError::from(e);
    }
}

} // namespace zuvo
