#include "core/Model/Files/FileBoardStore.h"

#include "core/Model/Files/AtomicFile.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/Files/FileError.h"
#include "core/Model/Files/FolderCopy.h"
#include "core/Model/Files/LibraryError.h"
#include "core/Model/Files/NativeFile.h"
#include "core/Model/Files/UUIDText.h"
#include "core/Model/Files/WriteTemporaries.h"
#include "core/Model/Log/ModelLog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <exception>

namespace zuvo {

namespace {

const QString kBundleSuffix = QStringLiteral(".zuvo");
const QString kPartialSuffix = QStringLiteral(".partial");
const QString kRetitleSuffix = QStringLiteral(".retitle");
const QString kDeletingSuffix = QStringLiteral(".deleting");

Board readBoard(const QString& bundle) { return decodeBoardFile(readWholeFile(QDir(bundle).filePath(kBoardFileName))); }

void retitleBundle(const QString& bundle, const QString& title)
{
    Board board = readBoard(bundle);
    board.title = title;
    writeBoardJSON(board, bundle);
}

// The user knows the bundle by its final name: an error met while it was
// being built under its temporary name is reported at the final one.
FileError shownAtBundle(const FileError& e, const QString& partial, const QString& bundle)
{
    if (e.path() == partial || e.path().startsWith(partial + QLatin1Char('/')))
        return e.withPath(bundle + e.path().mid(partial.size()));
    return e;
}

// Builds a bundle in its ".partial" sibling and moves it into place only when
// complete, so a failure leaves nothing behind in the root.
template <class Fill> void buildInPlace(const QString& bundle, const QString& partial, Fill&& fill)
{
    if (pathExists(bundle))
        throw FileError(bundle, QStringLiteral("The board folder already exists"), FileErrorKind::exists);
    removePath(partial); // left over from an interrupted run for this id
    const auto discardPartial = [&] {
        try {
            removePath(partial);
        } catch (const FileError& e) {
            // The original failure is the one to report.
            qCWarning(lcModel) << "A partial bundle stays after a failed write:" << e.description();
        }
    };
    try {
        fill(partial);
        renameNoReplace(partial, bundle);
    } catch (const FileError& e) {
        discardPartial();
        throw shownAtBundle(e, partial, bundle);
    } catch (...) {
        discardPartial();
        throw;
    }
}

// The name of a folder as a user knows it; the root "/" has no last component.
QString folderName(const QString& cleanPath)
{
    const QString name = QFileInfo(cleanPath).fileName();
    return name.isEmpty() ? cleanPath : name;
}

} // namespace

std::optional<QString> FileBoardStore::defaultRoot()
{
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (generic.isEmpty())
        return std::nullopt;
    return QDir::cleanPath(generic + QStringLiteral("/Zuvo/Boards"));
}

void FileBoardStore::ensureRoot() const { makeFolderPath(root_); }

QString FileBoardStore::bundlePath(const QUuid& id) const { return QDir(root_).filePath(uuidText(id) + kBundleSuffix); }

QString FileBoardStore::partialURL(const QUuid& id) const { return bundlePath(id) + kPartialSuffix; }

QString FileBoardStore::retitleMarkerURL(const QUuid& id) const { return bundlePath(id) + kRetitleSuffix; }

QString FileBoardStore::deletionMarkerURL(const QUuid& id) const { return bundlePath(id) + kDeletingSuffix; }

bool FileBoardStore::exists(const QUuid& id) const
{
    return QFileInfo::exists(QDir(bundlePath(id)).filePath(kBoardFileName));
}

void FileBoardStore::create(const QUuid& id, const QString& title)
{
    rootChanged();
    ensureRoot();
    Board board;
    board.schemaVersion = 1;
    board.sourceBoardID = uuidText(id);
    board.title = title;
    buildInPlace(bundlePath(id), partialURL(id),
                 [&](const QString& partial) { writeBoardBundle(board, {}, {}, partial); });
}

QString FileBoardStore::importBundle(const QString& folder, const QUuid& id)
{
    rootChanged();
    const QString source = QDir::cleanPath(folder);
    const QString boardFile = QDir(source).filePath(kBoardFileName);
    Board board;
    try {
        // A linked board.json would not survive the copy, which skips links;
        // a pipe or device in its place is refused by the read without waiting.
        if (QFileInfo(boardFile).isSymLink())
            throw FileError(boardFile, QStringLiteral("The board file is a link"));
        board = decodeBoardFile(readWholeFile(boardFile));
    } catch (const Error&) {
        throw LibraryError::notABoardBundle(folderName(source));
    }
    ensureRoot();
    const QString partial = partialURL(id);
    buildInPlace(bundlePath(id), partial, [&](const QString& partialFolder) {
        // When the root lies inside the folder, the copy must not descend into itself.
        const QString partialCanonical = QFileInfo(root_).canonicalFilePath() + QLatin1Char('/')
                                         + QFileInfo(partialFolder).fileName();
        copyFolderTree(source, partialFolder, partialCanonical);
    });
    return board.title;
}

void FileBoardStore::duplicate(const QUuid& source, const QUuid& newID, const QString& title)
{
    rootChanged();
    ensureRoot();
    const QString from = bundlePath(source);
    if (!QFileInfo(from).isDir())
        throw FileError(from, QStringLiteral("The board folder does not exist"), FileErrorKind::notFound);
    buildInPlace(bundlePath(newID), partialURL(newID), [&](const QString& partial) {
        copyFolderTree(from, partial);
        retitleBundle(partial, title);
    });
}

void FileBoardStore::retitle(const QUuid& id, const QString& title)
{
    rootChanged();
    const QString marker = retitleMarkerURL(id);
    writeFileAtomically(marker, {});
    try {
        retitleBundle(bundlePath(id), title);
    } catch (...) {
        // board.json is unchanged, so there is nothing for a repair to settle.
        try {
            removePath(marker);
        } catch (const FileError& e) {
            qCWarning(lcModel) << "A retitle marker stays after a failed retitle:" << e.description();
        }
        throw;
    }
}

void FileBoardStore::copyAssets(const QString& folder, const QUuid& id)
{
    const QString target = QDir(bundlePath(id)).filePath(kAssetsFolderName);
    makeFolderPath(target);
    // A ".part" file is a download still in progress.
    copyMissingFiles(QDir(folder).filePath(kAssetsFolderName), target, ".part");
}

void FileBoardStore::deleteBundle(const QUuid& id)
{
    rootChanged();
    removePath(bundlePath(id));
}

void FileBoardStore::discardBundles(const std::vector<QUuid>& ids, const ForgetRows& forget)
{
    rootChanged();
    std::vector<QUuid> forgotten; // whose rows go
    std::vector<QUuid> aside;     // those of them whose bundles were moved aside
    std::vector<QUuid> marked;    // those whose bundles stay in place, marked for deletion
    std::exception_ptr failure;
    for (const QUuid& id : ids) {
        const QString bundle = bundlePath(id);
        if (pathExists(bundle)) {
            try {
                (setAside(id) ? aside : marked).push_back(id);
            } catch (const FileError& e) {
                failure = std::make_exception_ptr(shownAtBundle(e, partialURL(id), bundle));
                break;
            }
        }
        forgotten.push_back(id);
    }
    // Until the rows' commit a kill leaves every bundle aside or marked with
    // its row, which the start-up repair puts back or unmarks; after it,
    // bundles aside or marked without a row, which it removes.
    if (!forgotten.empty()) {
        try {
            // The moves and markers reach the disk before the commit does, so
            // not even a power loss leaves a deleted row's bundle looking
            // like a board made before its row.
            if (!aside.empty() || !marked.empty())
                syncFolder(root_);
            forget(forgotten);
        } catch (...) {
            putBack(aside, marked);
            throw;
        }
    }
    const auto removeBundle = [&](const QString& path, const QString& shownPath) {
        try {
            removePath(path);
            return true;
        } catch (const FileError& e) {
            // The row is gone; the start-up repair removes what is left.
            if (!failure)
                failure = std::make_exception_ptr(shownAtBundle(e, path, shownPath));
            return false;
        }
    };
    for (const QUuid& id : aside)
        removeBundle(partialURL(id), bundlePath(id));
    // The marker goes last, once the bundle it marks is gone whole.
    for (const QUuid& id : marked)
        if (removeBundle(bundlePath(id), bundlePath(id)))
            removeBundle(deletionMarkerURL(id), deletionMarkerURL(id));
    if (failure)
        std::rethrow_exception(failure);
}

bool FileBoardStore::setAside(const QUuid& id)
{
    const QString partial = partialURL(id);
    removePath(partial);
    try {
        renameNoReplace(bundlePath(id), partial);
        return true;
    } catch (const FileError& e) {
        if (e.kind() != FileErrorKind::crossDevice)
            throw;
    }
    // A folder this file system cannot rename (one of an overlay's lower
    // layer) stays where it is, with a marker beside it that the start-up
    // repair reads as "deleted once its row is gone".
    writeFileAtomically(deletionMarkerURL(id), {});
    return false;
}

void FileBoardStore::putBack(const std::vector<QUuid>& aside, const std::vector<QUuid>& marked)
{
    // What fails here the start-up repair mends: the rows are still there.
    for (const QUuid& id : aside) {
        try {
            renameNoReplace(partialURL(id), bundlePath(id));
        } catch (const FileError& e) {
            qCWarning(lcModel) << "A deleted bundle was not put back after a failure:" << e.description();
        }
    }
    for (const QUuid& id : marked) {
        try {
            removePath(deletionMarkerURL(id));
        } catch (const FileError& e) {
            qCWarning(lcModel) << "A deletion marker stays after a failure:" << e.description();
        }
    }
}

FileBoardStore::SharedListing::SharedListing(const FileBoardStore& store) : store_(store) { ++store_.listingShares_; }

FileBoardStore::SharedListing::~SharedListing()
{
    if (--store_.listingShares_ == 0)
        store_.rootChanged();
}

std::vector<std::string> FileBoardStore::rootNames() const
{
    if (listingShares_ == 0)
        return native::folderNames(native::bytes(root_));
    if (!rootNames_)
        rootNames_ = native::folderNames(native::bytes(root_));
    return *rootNames_;
}

void FileBoardStore::rootChanged() const
{
    rootNames_.reset();
    bundleFolders_.reset();
}

std::vector<QUuid> FileBoardStore::idsWithSuffix(const QString& suffix) const
{
    // One plain listing, without a look at each entry: the root of a large
    // library holds thousands of bundles and this runs at every start.
    std::vector<QUuid> ids;
    const std::string tail = suffix.toStdString();
    constexpr std::size_t kUUIDLength = 36;
    for (const std::string& name : rootNames()) {
        if (name.size() != kUUIDLength + tail.size() || name.compare(kUUIDLength, tail.size(), tail) != 0)
            continue;
        // Only the canonical upper-case form names a bundle of this store.
        if (const auto id = parseCanonicalUUIDText(std::string_view(name).substr(0, kUUIDLength)))
            ids.push_back(*id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<QUuid> FileBoardStore::unfinishedBundles() const
{
    std::vector<QUuid> ids = idsWithSuffix(kBundleSuffix + kPartialSuffix);
    const std::vector<QUuid> marked = idsWithSuffix(kBundleSuffix + kDeletingSuffix);
    ids.insert(ids.end(), marked.begin(), marked.end());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

void FileBoardStore::finishUnfinishedBundle(const QUuid& id, bool hasRow)
{
    rootChanged();
    const QString bundle = bundlePath(id);
    // A deletion in place: before its rows' commit the bundle stays; after
    // it, it goes, and the marker only once the bundle is gone whole.
    const QString marker = deletionMarkerURL(id);
    if (pathExists(marker)) {
        if (!hasRow)
            removePath(bundle);
        removePath(marker);
    }
    // With a row, the folder is a bundle moved aside by a deletion that never
    // reached its row (only a deletion sets a bundle with a row aside), and
    // goes back whatever it holds; without one it is a bundle being made, or
    // one deleted.
    const QString partial = partialURL(id);
    if (!pathExists(partial))
        return;
    if (hasRow && !pathExists(bundle)) {
        renameNoReplace(partial, bundle);
        return;
    }
    removePath(partial);
}

std::vector<QUuid> FileBoardStore::unsettledTitles() const { return idsWithSuffix(kBundleSuffix + kRetitleSuffix); }

void FileBoardStore::settleTitle(const QUuid& id)
{
    rootChanged();
    removePath(retitleMarkerURL(id));
}

QString FileBoardStore::bundleTitle(const QUuid& id) const { return readBoard(bundlePath(id)).title; }

void FileBoardStore::removeWriteTemporary(const QString& path)
{
    if (!isWriteTemporaryName(native::nameOf(native::bytes(path))))
        throw FileError(path, QStringLiteral("Not a temporary file of an interrupted save"));
    rootChanged();
    removePath(path);
}

} // namespace zuvo
