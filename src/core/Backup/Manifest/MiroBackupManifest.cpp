/*
 * Keeps the backup's records in memory and turns them to and from the bytes of "manifest.json".
 * Lookups go through the list by board id and stop at the first match, so order is kept and a
 * repeated id is tolerated. Encoding and decoding leave each record's members to MiroBackupRecord
 * and handle only the outer object, its date and the position of a failing record.
 */
#include "core/Backup/Manifest/MiroBackupManifest.h"

#include "core/Backup/Manifest/BackupDate.h"
#include "core/Model/JSON/CodingError.h"
#include "core/Model/JSON/JSONReader.h"
#include "core/Model/JSON/JSONWriter.h"

namespace zuvo {

const QString MiroBackupManifest::fileName = QStringLiteral("manifest.json");
const QString MiroBackupManifest::readmeName = QStringLiteral("README.md");

namespace {

// The writer escapes every "/" as "\/"; the manifest keeps them plain. Walking
// escape by escape leaves an escaped backslash before a slash alone.
QByteArray unescapeSlashes(const QByteArray& json)
{
    QByteArray out;
    out.reserve(json.size());
    const char* p = json.constData();
    const char* end = p + json.size();
    while (p < end) {
        // A value of backslash and slash arrives as "\\\/": the first pair is copied whole, the
        // second becomes "/", giving "\\/". A lone backslash at the very end has no pair and is
        // copied as it is.
        if (*p == '\\' && p + 1 < end) {
            if (p[1] != '/')
                out.append(p, 2);
            else
                out.append('/');
            p += 2;
        } else {
            out.append(*p++);
        }
    }
    return out;
}

} // namespace

void MiroBackupManifest::upsert(const MiroBackupRecord& record)
{
    // Replacing in place keeps the board's position; a later record with the same id is left
    // untouched.
    for (MiroBackupRecord& existing : records) {
        if (existing.board.id == record.board.id) {
            existing = record;
            return;
        }
    }
    records.push_back(record);
}

const MiroBackupRecord* MiroBackupManifest::record(const QString& boardID) const
{
    // The pointer leads into `records`: an upsert that appends can move the storage and leave it
    // dangling, and one that replaces changes what it shows.
    for (const MiroBackupRecord& existing : records)
        if (existing.board.id == boardID)
            return &existing;
    return nullptr;
}

QByteArray MiroBackupManifest::encoded() const
{
    std::vector<JSONValue> list;
    list.reserve(records.size());
    for (const MiroBackupRecord& r : records)
        list.push_back(r.toJSON());
    // The date is written in whole seconds, so a manifest whose updatedAt has milliseconds does
    // not compare equal after a round trip.
    const JSONObject object{{QStringLiteral("records"), JSONArray(std::move(list))},
                            {QStringLiteral("updatedAt"), backupDateText(updatedAt)}};
    return unescapeSlashes(encodeJSON(object));
}

MiroBackupManifest MiroBackupManifest::decode(QByteArrayView bytes)
{
    const JSONValue value = parseJSON(bytes);
    const JSONObject* object = value.asObject();
    if (!object)
        throw DecodingError(DecodingError::Kind::typeMismatch, QString(), QStringLiteral("Expected an object."));
    const JSONValue* updated = object->find(QStringLiteral("updatedAt"));
    const JSONValue* list = object->find(QStringLiteral("records"));
    // When both keys are missing, "updatedAt" is the one reported.
    if (!updated || !list)
        throw DecodingError(DecodingError::Kind::keyNotFound,
                            updated ? QStringLiteral("records") : QStringLiteral("updatedAt"),
                            QStringLiteral("No value for this key."));
    // A value that is not a text is reported the same way as a badly formed date.
    const std::optional<QDateTime> date = updated->isString() ? parseBackupDate(*updated->asString()) : std::nullopt;
    if (!date)
        throw DecodingError(DecodingError::Kind::dataCorrupted, QStringLiteral("updatedAt"),
                            QStringLiteral("Expected an ISO 8601 date in whole seconds."));
    const JSONArray* array = list->asArray();
    if (!array)
        throw DecodingError(DecodingError::Kind::typeMismatch, QStringLiteral("records"),
                            QStringLiteral("Expected an array."));
    MiroBackupManifest manifest;
    manifest.updatedAt = *date;
    manifest.records.reserve(array->size());
    for (std::size_t i = 0; i < array->size(); ++i) {
        try {
            // One bad record refuses the whole manifest, so a caller never gets a shortened list.
            manifest.records.push_back(MiroBackupRecord::fromJSON((*array)[i]));
        } catch (const DecodingError& e) {
            const QString at = QStringLiteral("records[%1]").arg(i);
            // Puts the position before the record's own path: a bad status in the third record is
            // reported at "records[2].status", and a record that is no object at "records[2]".
            throw DecodingError(e.kind(), e.path().isEmpty() ? at : at + QLatin1Char('.') + e.path(), e.message());
        }
    }
    return manifest;
}

} // namespace zuvo
