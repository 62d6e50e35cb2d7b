#include "core/Model/Files/BoardBundle.h"

#include "core/Model/Files/AtomicFile.h"
#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/Files/FileError.h"
#include "core/Model/Files/FolderCopy.h"
#include "core/Model/Files/SafeFileName.h"

#include <QDir>
#include <QFileInfo>

namespace zuvo {

namespace {

void requirePlainNames(const BundleFiles& files)
{
    for (const auto& entry : files)
        requirePlainFileName(entry.first);
}

void makeFolder(const QString& path) { makeFolderPath(path); }

} // namespace

void writeBoardBundle(const Board& board, const BundleFiles& raw, const BundleFiles& assets,
                      const QString& bundleFolder)
{
    // Refuse unsafe names before anything is written.
    requirePlainNames(raw);
    requirePlainNames(assets);
    makeFolder(bundleFolder);
    writeBoardJSON(board, bundleFolder);
    writeBundleFolder(raw, kRawFolderName, bundleFolder);
    writeBundleFolder(assets, kAssetsFolderName, bundleFolder);
}

void writeBundleFolder(const BundleFiles& files, const QString& name, const QString& bundleFolder)
{
    requirePlainFileName(name);
    requirePlainNames(files);
    const QDir folder(QDir(bundleFolder).filePath(name));
    makeFolder(folder.path());
    for (const auto& [fileName, bytes] : files)
        writeFileAtomically(folder.filePath(fileName), bytes);
}

void writeBoardJSON(const Board& board, const QString& bundleFolder)
{
    const QByteArray bytes = encodeBoard(board);
    // The bundle folder is never created here: a board whose folder was removed
    // must not come back as a bundle holding nothing but board.json.
    if (!QFileInfo(bundleFolder).isDir())
        throw FileError(bundleFolder, QStringLiteral("The board folder does not exist"), FileErrorKind::notFound);
    writeFileAtomically(QDir(bundleFolder).filePath(kBoardFileName), bytes);
}

} // namespace zuvo
