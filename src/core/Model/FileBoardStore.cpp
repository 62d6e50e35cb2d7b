/*
 * Keeps each board as a folder under the root, named by its library id, with a board.json and an
 * assets folder inside. Imports and duplicates are assembled in a sibling folder and renamed into
 * place, so exists(), which looks for board.json under the final name, doesn't see them half
 * built. Retitling rewrites board.json from its decoded content, and assets are added file by
 * file.
 */
#include "core/Model/FileBoardStore.h"

#include "core/Model/AtomicFile.h"
#include "core/Model/BoardBundle.h"
#include "core/Model/BoardCodec.h"
#include "core/Model/FileError.h"
#include "core/Model/FolderCopy.h"
#include "core/Model/LibraryError.h"
#include "core/Model/UUIDText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zuvo {

namespace {

const QString kBoardFile = QStringLiteral("board.json");
const QString kAssets = QStringLiteral("assets");

Board readBoard(const QString& bundle)
{
    return decodeBoard(readWholeFile(QDir(bundle).filePath(kBoardFile)));
}

void retitleBundle(const QString& bundle, const QString& title)
{
    // Goes through a full decode and encode of the board; only the title is changed, so a
    // duplicate keeps its source's sourceBoardID and dates.
    Board board = readBoard(bundle);
    board.title = title;
    writeBoardJSON(board, bundle);
}

// Builds a bundle in a ".partial" sibling and moves it into place only when
// complete, so a failure leaves nothing behind in the root.
template <class Fill> void buildInPlace(const QString& bundle, Fill&& fill)
{
    // Checked outside the try block and before any copying, so a refused call leaves the existing
    // bundle alone; the cleanup below removes only the partial folder.
    if (pathExists(bundle))
        throw FileError(bundle, QStringLiteral("The board folder already exists"));
    // A sibling shares the bundle's parent folder, so the final step is a rename rather than a
    // second copy.
    const QString partial = bundle + QStringLiteral(".partial");
    removePath(partial); // left over from an interrupted run for this id
    try {
        fill(partial);
        renameNoReplace(partial, bundle);
    } catch (...) {
        try {
            removePath(partial);
        } catch (const FileError&) {
            // The original failure is the one to report.
        }
        throw;
    }
}

} // namespace

std::optional<QString> FileBoardStore::defaultRoot()
{
    QString base;
    // Without an application name this location would not be specific to the program, so the
    // generic one with its own subfolder is used instead.
    if (!QCoreApplication::applicationName().isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty()) {
        const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (!generic.isEmpty())
            base = generic + QStringLiteral("/Zuvo");
    }
    // Must come before the suffix is added: an empty base would otherwise give "/Boards" at the
    // top of the file system.
    if (base.isEmpty())
        return std::nullopt;
    return QDir::cleanPath(base + QStringLiteral("/Boards"));
}

void FileBoardStore::ensureRoot() const
{
    if (!QDir().mkpath(root_))
        throw FileError(root_, QStringLiteral("Could not create the board folder"));
}

QString FileBoardStore::bundleURL(const QUuid& id) const
{
    return QDir(root_).filePath(uuidText(id) + QStringLiteral(".zuvo"));
}

bool FileBoardStore::exists(const QUuid& id) const
{
    return QFileInfo::exists(QDir(bundleURL(id)).filePath(kBoardFile));
}

void FileBoardStore::create(const QUuid& id, const QString& title)
{
    ensureRoot();
    Board board;
    board.schemaVersion = 1;
    board.sourceBoardID = uuidText(id);
    board.title = title;
    writeBoardBundle(board, {}, {}, bundleURL(id));
}

QString FileBoardStore::importBundle(const QString& folder, const QUuid& id)
{
    // Drops a trailing slash, without which fileName() below would be empty and the error would
    // name no folder.
    const QString source = QDir::cleanPath(folder);
    const QString boardFile = QDir(source).filePath(kBoardFile);
    Board board;
    try {
        // A linked board.json would not survive the copy, which skips links.
        if (QFileInfo(boardFile).isSymLink())
            throw FileError(boardFile, QStringLiteral("The board file is a link"));
        // Decoded before anything is created, so a folder that is no board leaves neither a root
        // nor a partial folder behind.
        board = decodeBoard(readWholeFile(boardFile));
    } catch (const Error&) {
        // Read, link and decode errors derived from Error all become this one, and their details
        // are dropped.
        throw LibraryError::notABoardBundle(QFileInfo(source).fileName());
    }
    // Has to precede the copy: canonicalFilePath() gives an empty string for a path that doesn't
    // exist. The partial folder itself isn't there yet, which is why its canonical path is pieced
    // together from the root's.
    ensureRoot();
    const QString bundle = bundleURL(id);
    buildInPlace(bundle, [&](const QString& partial) {
        // When the root lies inside the folder, the copy must not descend into itself.
        const QString partialCanonical =
            QFileInfo(root_).canonicalFilePath() + QLatin1Char('/') + QFileInfo(partial).fileName();
        copyFolderTree(source, partial, partialCanonical);
    });
    return board.title;
}

void FileBoardStore::duplicate(const QUuid& source, const QUuid& newID, const QString& title)
{
    ensureRoot();
    const QString from = bundleURL(source);
    if (!QFileInfo(from).isDir())
        throw FileError(from, QStringLiteral("The board folder does not exist"));
    buildInPlace(bundleURL(newID), [&](const QString& partial) {
        copyFolderTree(from, partial);
        // Retitled while still partial, so the copy never appears under its final name with the
        // old title, and a failure here discards it whole.
        retitleBundle(partial, title);
    });
}

void FileBoardStore::retitle(const QUuid& id, const QString& title) { retitleBundle(bundleURL(id), title); }

void FileBoardStore::copyAssets(const QString& folder, const QUuid& id)
{
    const QDir target(QDir(bundleURL(id)).filePath(kAssets));
    // Also succeeds when the folder is already there.
    if (!QDir().mkpath(target.path()))
        throw FileError(target.path(), QStringLiteral("Could not create the folder"));
    const QDir source(QDir(folder).filePath(kAssets));
    // A source without assets is not an error; the bundle's own assets folder has been made by
    // then.
    if (!source.exists())
        return;
    const QFileInfoList entries =
        source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // Files go straight into the live bundle with no rollback: if one copy throws, those made
    // before it stay.
    for (const QFileInfo& entry : entries) {
        // A ".part" file is a download still in progress; links and folders are not images.
        if (entry.fileName().endsWith(QLatin1String(".part")) || entry.isSymLink() || !entry.isFile())
            continue;
        copyFileNoReplace(entry.filePath(), target.filePath(entry.fileName()));
    }
}

void FileBoardStore::deleteBundle(const QUuid& id) { removePath(bundleURL(id)); }

} // namespace zuvo
