/*
 * Writes the manifest and its readable summary into the backup root. The summary is built from the
 * same records in memory, not from the saved file, and groups the boards by team and space through
 * MiroSpaceGroup.
 */
#include "core/Backup/Manifest/BackupDate.h"
#include "core/Backup/Manifest/MiroBackupManifest.h"
#include "core/Miro/Listing/MiroSpaceGroup.h"
#include "core/Model/Files/AtomicFile.h"
#include "core/Model/Files/FileError.h"

#include <QDir>
#include <QHash>

namespace zuvo {

void MiroBackupManifest::save(const QString& root) const
{
    // mkpath also succeeds when the folder is already there, and creates missing parents.
    if (!QDir().mkpath(root))
        throw FileError(root, QStringLiteral("Could not create the backup folder"));
    // encoded() runs before the write starts, so an EncodingError leaves both files as they were.
    writeFileAtomically(root + QLatin1Char('/') + fileName, encoded());
    writeFileAtomically(root + QLatin1Char('/') + readmeName, readme().toUtf8());
}

QString MiroBackupManifest::readme() const
{
    qsizetype doneCount = 0;
    // A board id listed twice shows once, with its first record.
    QHash<QString, const MiroBackupRecord*> first;
    std::vector<MiroBoardSummary> boards;
    boards.reserve(records.size());
    for (const MiroBackupRecord& r : records) {
        // Adds 1 or 0. Repeated ids are counted here and in records.size(), so both numbers of the
        // "of" line cover the same records.
        doneCount += r.status == MiroBackupStatus::done;
        if (!first.contains(r.board.id)) {
            // Points into `records`, which must not change while the map is in use.
            first.insert(r.board.id, &r);
            boards.push_back(r.board);
        }
    }
    QString text = QStringLiteral("# Zuvo backup of Miro\n\nUpdated ") + backupDateText(updatedAt)
                   + QStringLiteral("\n\n") + QString::number(doneCount) + QStringLiteral(" of ")
                   + QString::number(records.size()) + QStringLiteral(" boards saved completely.\n");
    for (const MiroSpaceGroup& group : MiroSpaceGroup::groups(std::move(boards))) {
        text += QStringLiteral("\n## ") + summaryText(group.teamName) + QStringLiteral(" / ")
                + summaryText(group.spaceName.value_or(QStringLiteral("No space"))) + QStringLiteral("\n\n");
        // The boards handed to groups() each have an entry in `first`, which the dereference below
        // relies on.
        for (const MiroBoardSummary& board : group.boards)
            text += first.value(board.id)->readmeLine() + QLatin1Char('\n');
    }
    return text;
}

} // namespace zuvo
