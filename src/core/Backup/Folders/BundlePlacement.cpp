/*
 * Chooses the relative path a board's bundle is written to, reading the disk and the manifest but
 * changing neither. The stored path is tried first; failing that, a team folder, a space folder
 * and a bundle name are picked in that order, each by firstFree trying numbered names. The order
 * matters because each step looks inside the folder chosen before it.
 */
#include "core/Backup/Folders/BundlePlacement.h"

#include "core/Backup/Folders/BackupPaths.h"
#include "core/Model/Error.h"
#include "core/Model/Files/AtomicFile.h"
#include "core/Model/Files/FolderCopy.h"
#include "core/Model/JSON/BoardCodec.h"

#include <QFileInfo>

#include <functional>

namespace zuvo {

namespace {

// Tries enough names for any real backup; past them the last one is used and
// fails on its own if it is taken.
constexpr int maxTwins = 10000;

// `unknown` is a folder whose board cannot be told; placeBundle treats it differently for a stored
// path and for a new one.
enum class Holder { nothing, board, otherBoard, unknown };

// Who the folder at the path belongs to.
Holder holderOf(const QString& path, const QString& boardID)
{
    if (!pathExists(path))
        return Holder::nothing;
    const QFileInfo info(path);
    // Links and plain files count as another board's, so they are never reused.
    if (info.isSymLink() || !info.isDir())
        return Holder::otherBoard;
    try {
        const Board board = decodeBoardFile(readWholeFile(path + QStringLiteral("/board.json")));
        return board.sourceBoardID == boardID ? Holder::board : Holder::otherBoard;
    } catch (const Error&) {
        // The board file could not be read or decoded, so the folder may be this board's damaged
        // bundle or something else.
        return Holder::unknown;
    }
}

// How file systems that ignore case or composition see a path.
QString folded(const QString& path) { return path.normalized(QString::NormalizationForm_C).toCaseFolded(); }

bool claimedByAnother(const MiroBackupManifest& manifest, const QString& path, const QString& boardID)
{
    // Compared folded, so "Team/A.zuvo" and "team/a.zuvo" count as one place even where the disk
    // would keep them apart.
    const QString key = folded(path);
    for (const MiroBackupRecord& record : manifest.records) {
        if (record.board.id != boardID && record.path && folded(*record.path) == key)
            return true;
    }
    return false;
}

// A folder of the root that is, or can become, a plain folder.
bool isUsableFolder(const QString& path)
{
    if (!pathExists(path))
        return true;
    const QFileInfo info(path);
    return !info.isSymLink() && info.isDir();
}

QString firstFree(const std::function<QString(int)>& name, const std::function<bool(const QString&)>& isFree)
{
    // Number 1 is the plain name, so the candidates run "Team", "Team 2", "Team 3".
    for (int n = 1; n < maxTwins; ++n) {
        const QString candidate = name(n);
        if (isFree(candidate))
            return candidate;
    }
    return name(maxTwins);
}

} // namespace

QString placeBundle(const QString& root, const MiroBoardSummary& board, const MiroBackupManifest& manifest)
{
    const QString at = root + QLatin1Char('/');
    const MiroBackupRecord* record = manifest.record(board.id);
    if (record && record->path && isAcceptedBundlePath(root, *record->path)) {
        const Holder holder = holderOf(at + *record->path, board.id);
        // A folder that decodes as this board's is kept whatever other records say. A missing or
        // unreadable one is kept only while no other record claims the path, so a damaged bundle
        // gets its old place back.
        if (holder == Holder::board
            || (holder != Holder::otherBoard && !claimedByAnother(manifest, *record->path, board.id)))
            return *record->path;
    }

    const QString teamName = backupPathComponent(board.teamName);
    const QString team = firstFree(
        [&](int n) { return numberedFolderName(teamName, n); },
        [&](const QString& name) { return !isReservedRootName(name) && isUsableFolder(at + name); });
    const QString spaceName = backupPathComponent(board.spaceName.value_or(QStringLiteral("No space")));
    const QString space = firstFree(
        [&](int n) { return numberedFolderName(spaceName, n); },
        [&](const QString& name) { return isUsableFolder(at + team + QLatin1Char('/') + name); });
    const QString folder = team + QLatin1Char('/') + space + QLatin1Char('/');
    // Stricter than for the stored path: an unreadable folder is passed over here, since nothing
    // ties it to this board.
    const QString name = firstFree([&](int n) { return backupBundleName(board.title, board.id, n); },
                                   [&](const QString& candidate) {
                                       // Relative to the root, the form in which the manifest's
                                       // records hold their paths.
                                       const QString path = folder + candidate;
                                       const Holder holder = holderOf(at + path, board.id);
                                       return holder == Holder::board
                                              || (holder == Holder::nothing
                                                  && !claimedByAnother(manifest, path, board.id));
                                   });
    return folder + name;
}

} // namespace zuvo
