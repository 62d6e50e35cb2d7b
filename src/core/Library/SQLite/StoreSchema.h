#pragma once
// The description of one version of the library store: its record types and
// their attributes, from which the tables are made and checked. Every name here
// is a constant of the program, never text from outside.
#include <QString>

#include <vector>

namespace zuvo {

enum class AttributeType {
    uuid,    // 16 bytes (RFC 4122 order)
    text,    // UTF-8
    date,    // milliseconds since 1970-01-01 UTC
    boolean, // 0 or 1
    integer, // 64-bit signed
};

struct AttributeSchema {
    const char* name;
    AttributeType type;
    bool optional = false;
    bool unique = false; // at most one row holds a value (the row's identity)
};

struct RecordSchema {
    const char* name; // the table's name
    std::vector<AttributeSchema> attributes;

    const AttributeSchema* attribute(const QString& name) const;
};

struct VersionedSchema {
    int storeVersion;              // PRAGMA user_version of a store at this version
    const char* versionIdentifier; // "1.0.0", ...
    std::vector<RecordSchema> records;

    const RecordSchema* record(const QString& name) const;
};

// "CREATE TABLE ..." for a record, and the definition of one column of it.
QString createTableSQL(const RecordSchema& record);
QString columnDefinitionSQL(const AttributeSchema& attribute);

} // namespace zuvo
