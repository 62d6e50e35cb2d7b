#pragma once
// How a store written by an earlier version becomes a store of the current one:
// the schemas in order and a lightweight stage between each two neighbours. A
// lightweight stage keeps every row and value, adds new record types empty and
// gives added optional attributes no value on existing rows.
#include "core/Library/SQLite/StoreSchema.h"

#include <SQLiteCpp/Database.h>

#include <vector>

namespace zuvo {

struct MigrationStage {
    const VersionedSchema* from;
    const VersionedSchema* to;
};

struct AppMigrationPlan {
    // SchemaV1, SchemaV2, SchemaV3.
    static const std::vector<const VersionedSchema*>& schemas();
    // V1 -> V2, V2 -> V3.
    static const std::vector<MigrationStage>& stages();
    static const VersionedSchema& currentSchema();
    // The schema whose store version this is, or none.
    static const VersionedSchema* schema(int storeVersion);

    // Runs every stage from the given version on, each in one transaction.
    // The store must hold the tables of that version. Throws SQLite::Exception.
    static void migrate(SQLite::Database& db, int fromVersion);
    static void runStage(SQLite::Database& db, const MigrationStage& stage);
    // Makes the tables of the current schema in a blank store, in one transaction.
    static void createCurrent(SQLite::Database& db);
};

} // namespace zuvo
