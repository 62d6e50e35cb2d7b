/*
 * Gives the store tests a way round the repository: a plain SQLite connection, the UUID format of
 * the ID columns, and the table layouts of two early versions, where the second is built on top of
 * the first.
 */
#pragma once
// Writing library stores of earlier versions the way those versions laid them
// out, byte by byte through plain SQL, and reading files back for comparison.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QUuid>

namespace zuvo::test {

// A file that cannot be opened gives an empty array, just as an empty file does, so a comparison
// cannot tell the two apart.
inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates a missing file, but no tables in it.
inline SQLite::Database rawStore(const QString& path)
{
    return SQLite::Database(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
}

inline void bindUUID(SQLite::Statement& s, int index, const QUuid& id)
{
    // The 16 bytes in RFC 4122 order. This bind copies them, so the local array may go before the
    // statement runs.
    const QByteArray bytes = id.toRfc4122();
    s.bind(index, bytes.constData(), int(bytes.size()));
}

inline void writeVersion1(SQLite::Database& db)
{
    db.exec("CREATE TABLE Item (id BLOB NOT NULL PRIMARY KEY, title TEXT NOT NULL, notes TEXT NOT NULL, "
            "createdAt INTEGER NOT NULL)");
    db.exec("PRAGMA user_version = 1");
}

inline void writeVersion2(SQLite::Database& db)
{
    writeVersion1(db);
    db.exec("CREATE TABLE LibraryBoard (id BLOB NOT NULL PRIMARY KEY, title TEXT NOT NULL, "
            "createdAt INTEGER NOT NULL, modifiedAt INTEGER NOT NULL, lastOpenedAt INTEGER, "
            "isStarred INTEGER NOT NULL, trashedAt INTEGER, spaceID BLOB, previousSpaceID BLOB)");
    db.exec("CREATE TABLE LibrarySpace (id BLOB NOT NULL PRIMARY KEY, name TEXT NOT NULL, "
            "createdAt INTEGER NOT NULL, sortOrder INTEGER NOT NULL)");
    db.exec("PRAGMA user_version = 2");
}

} // namespace zuvo::test
