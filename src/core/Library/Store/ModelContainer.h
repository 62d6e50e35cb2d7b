#pragma once
// The opened library store: one SQLite connection, at the current schema, used
// for every row (the main context). Made once per process by AppEnvironment.
#include <SQLiteCpp/Database.h>

#include <QString>

#include <memory>
#include <optional>

namespace zuvo {

class ModelContainer {
public:
    ModelContainer(std::unique_ptr<SQLite::Database> db, QString location)
        : db_(std::move(db)), location_(std::move(location))
    {
    }

    SQLite::Database& mainContext() const { return *db_; }
    // The store file; empty for a store kept in memory.
    const QString& location() const { return location_; }

private:
    std::unique_ptr<SQLite::Database> db_;
    QString location_;
};

// Where the application's own store lives: "Library.sqlite" in the application's
// data folder, beside "Boards". Throws StoreError when there is no data folder.
QString defaultStoreURL();

// Opens the library store: in memory, at url, or (no url) the application's
// store, whose data folder is made when missing. The write lock is taken
// before the store is read, so processes opening one store at once wait for
// each other. A missing store is created at the current version and an older
// one is upgraded stage by stage, after a copy of it was kept as
// "<name>.bak". A store of a newer version, one that fails the engine's quick
// check, or a file that is no such store, is refused with StoreError and left
// as it was. Throws StoreError or FileError.
std::shared_ptr<ModelContainer> makeModelContainer(bool inMemory, const std::optional<QString>& url = std::nullopt);

} // namespace zuvo
