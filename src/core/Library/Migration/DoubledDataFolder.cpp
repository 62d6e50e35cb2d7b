/*
 * Moves a library found in the Zuvo subfolder up into the data folder, one entry at a time by
 * renaming. It acts only when the data folder has neither boards nor store. moveEntry turns a
 * FileError from a rename into a logged warning and false, so the remaining steps still run.
 */
#include "core/Library/Migration/DoubledDataFolder.h"

#include "core/Library/Log/LibraryLog.h"
#include "core/Model/Files/FileError.h"
#include "core/Model/Files/FolderCopy.h"

#include <QDir>

namespace zuvo {

namespace {

const QString kBoards = QStringLiteral("Boards");
const QString kStore = QStringLiteral("Library.sqlite");
// The store's own companions travel with it.
const QString kStoreCompanions[] = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                    QStringLiteral(".bak")};

bool moveEntry(const QDir& from, const QDir& to, const QString& name)
{
    if (!pathExists(from.filePath(name)))
        return false;
    try {
        renameNoReplace(from.filePath(name), to.filePath(name));
        return true;
    } catch (const FileError& e) {
        qCWarning(lcLibrary) << "An entry of the doubled data folder stays where it was:" << e.description();
        return false; // nothing is lost
    }
}

} // namespace

bool moveDoubledDataFolder(const QString& dataFolder)
{
    const QDir data(dataFolder);
    const QDir doubled(data.filePath(QStringLiteral("Zuvo")));
    if (pathExists(data.filePath(kBoards)) || pathExists(data.filePath(kStore)))
        return false;
    if (!pathExists(doubled.filePath(kBoards)) && !pathExists(doubled.filePath(kStore)))
        return false;
    bool moved = moveEntry(doubled, data, kBoards);
    // SQLite looks for the -journal and -wal files beside the store and under its name, so they
    // follow only once the store itself has moved.
    if (moveEntry(doubled, data, kStore)) {
        moved = true;
        for (const QString& suffix : kStoreCompanions)
            moveEntry(doubled, data, kStore + suffix);
    }
    QDir().rmdir(doubled.path()); // only when nothing else was in it
    return moved;
}

} // namespace zuvo
