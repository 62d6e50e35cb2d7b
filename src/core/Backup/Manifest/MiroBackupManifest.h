#pragma once
// What a backup folder holds, as "manifest.json" records it: one record per
// Miro board ever asked for there, in the order they were first asked for.
// Saving rewrites "manifest.json" and then its readable summary "README.md",
// each replaced whole.
#include "core/Backup/Manifest/MiroBackupRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <vector>

namespace zuvo {

struct MiroBackupManifest {
    static const QString fileName;   // "manifest.json"
    static const QString readmeName; // "README.md"

    QDateTime updatedAt;
    std::vector<MiroBackupRecord> records;

    bool operator==(const MiroBackupManifest&) const = default;

    // Replaces the first record of the same board id in place, else appends.
    void upsert(const MiroBackupRecord& record);
    // The first record of that board id, or null.
    const MiroBackupRecord* record(const QString& boardID) const;

    // Creates the root folder when needed, then writes both files. Throws
    // FileError or EncodingError; "README.md" is left alone when the
    // manifest could not be written.
    void save(const QString& root) const;
    QString readme() const;

    // Pretty-printed, sorted keys, slashes unescaped. Throws EncodingError.
    QByteArray encoded() const;
    // Throws DecodingError for anything but a whole, well-formed manifest.
    static MiroBackupManifest decode(QByteArrayView bytes);
};

} // namespace zuvo
