/*
 * Looks up records and attributes by name and turns their descriptions into SQL.
 * columnDefinitionSQL serves both createTableSQL and the ALTER TABLE of a migration, so a column
 * is defined the same way in a new store and an upgraded one.
 */
#include "core/Library/SQLite/StoreSchema.h"

#include <QStringList>

namespace zuvo {

// Names are compared case-sensitively. The pointer leads into this schema and is valid only as
// long as the schema is.
const AttributeSchema* RecordSchema::attribute(const QString& attributeName) const
{
    for (const auto& a : attributes)
        if (attributeName == QLatin1String(a.name))
            return &a;
    return nullptr;
}

const RecordSchema* VersionedSchema::record(const QString& recordName) const
{
    for (const auto& r : records)
        if (recordName == QLatin1String(r.name))
            return &r;
    return nullptr;
}

static const char* columnType(AttributeType type)
{
    switch (type) {
    case AttributeType::uuid:
        return "BLOB";
    case AttributeType::text:
        return "TEXT";
    case AttributeType::date:
    case AttributeType::boolean:
    case AttributeType::integer:
        return "INTEGER";
    }
    return "BLOB";
}

QString columnDefinitionSQL(const AttributeSchema& attribute)
{
    QString sql = QLatin1String(attribute.name) + QLatin1Char(' ') + QLatin1String(columnType(attribute.type));
    // The id of Item becomes "id BLOB NOT NULL PRIMARY KEY". NOT NULL is needed beside the key,
    // since SQLite otherwise lets a BLOB key hold NULL.
    if (!attribute.optional)
        sql += QLatin1String(" NOT NULL");
    // A table takes at most one PRIMARY KEY clause, so a record may have only one unique
    // attribute.
    if (attribute.unique)
        sql += QLatin1String(" PRIMARY KEY");
    return sql;
}

QString createTableSQL(const RecordSchema& record)
{
    QStringList columns;
    for (const auto& a : record.attributes)
        columns << columnDefinitionSQL(a);
    return QLatin1String("CREATE TABLE ") + QLatin1String(record.name) + QLatin1String(" (")
           + columns.join(QLatin1String(", ")) + QLatin1Char(')');
}

} // namespace zuvo
