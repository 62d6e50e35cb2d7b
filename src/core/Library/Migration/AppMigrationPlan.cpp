/*
 * Creates the tables of a blank store, or brings an older store forward one schema at a time.
 * migrate picks the stages still to run, and runStage compares the two schemas of a stage, issuing
 * CREATE TABLE for new records and ALTER TABLE for new attributes. Tables and version number
 * change in one transaction, so the number tells which schema the tables follow.
 */
#include "core/Library/Migration/AppMigrationPlan.h"

#include "core/Library/Migration/SchemaV1.h"
#include "core/Library/Migration/SchemaV2.h"
#include "core/Library/Migration/SchemaV3.h"
#include "core/Library/SQLite/StoreTransaction.h"

#include <stdexcept>

namespace zuvo {

const std::vector<const VersionedSchema*>& AppMigrationPlan::schemas()
{
    static const std::vector<const VersionedSchema*> list{&SchemaV1::schema(), &SchemaV2::schema(),
                                                          &SchemaV3::schema()};
    return list;
}

const std::vector<MigrationStage>& AppMigrationPlan::stages()
{
    static const std::vector<MigrationStage> list{
        {&SchemaV1::schema(), &SchemaV2::schema()},
        {&SchemaV2::schema(), &SchemaV3::schema()},
    };
    return list;
}

// Relies on schemas() being in ascending order, with the newest last.
const VersionedSchema& AppMigrationPlan::currentSchema() { return *schemas().back(); }

const VersionedSchema* AppMigrationPlan::schema(int storeVersion)
{
    for (const auto* s : schemas())
        if (s->storeVersion == storeVersion)
            return s;
    return nullptr;
}

// The version is one of our own constants; PRAGMA takes no bound parameters.
static void setStoreVersion(SQLite::Database& db, int version)
{
    db.exec("PRAGMA user_version = " + std::to_string(version));
}

void AppMigrationPlan::runStage(SQLite::Database& db, const MigrationStage& stage)
{
    StoreTransaction transaction(db);
    // From V1 to V2, Item is found with all its attributes and stays untouched, while LibraryBoard
    // and LibrarySpace are created whole.
    for (const auto& record : stage.to->records) {
        const RecordSchema* old = stage.from->record(QLatin1String(record.name));
        if (!old) {
            db.exec(createTableSQL(record).toStdString());
            continue;
        }
        for (const auto& attribute : record.attributes) {
            if (old->attribute(QLatin1String(attribute.name)))
                continue;
            // SQLite cannot add a PRIMARY KEY column to an existing table, nor a NOT NULL one
            // without a default.
            if (!attribute.optional || attribute.unique)
                throw std::logic_error("a lightweight stage can only add optional attributes");
            db.exec("ALTER TABLE " + std::string(record.name) + " ADD COLUMN "
                    + columnDefinitionSQL(attribute).toStdString());
        }
    }
    for (const auto& record : stage.from->records)
        if (!stage.to->record(QLatin1String(record.name)))
            throw std::logic_error("a lightweight stage cannot remove a record type");
    setStoreVersion(db, stage.to->storeVersion);
    transaction.commit();
}

void AppMigrationPlan::migrate(SQLite::Database& db, int fromVersion)
{
    // From version 2 the first stage is skipped (1 < 2) and the second runs; from version 3 none
    // does. The stages must stay in ascending order, as each needs the tables its predecessor
    // left.
    for (const auto& stage : stages())
        if (stage.from->storeVersion >= fromVersion)
            runStage(db, stage);
}

void AppMigrationPlan::createCurrent(SQLite::Database& db)
{
    StoreTransaction transaction(db);
    for (const auto& record : currentSchema().records)
        db.exec(createTableSQL(record).toStdString());
    setStoreVersion(db, currentSchema().storeVersion);
    transaction.commit();
}

} // namespace zuvo
