/*
 * Drives one import at a time from a picked folder to a finished or failed state. importFolder
 * either adds an existing bundle at once or prepares an output folder and sends the conversion to
 * the thread pool; the watcher then brings the result back to finishCaptureImport, which registers
 * the bundles with the library. Access to the picked folder is held across the whole run, so each
 * way out of an import has to reach endAccess. The setters emit their signal only when a value
 * really changes.
 */
#include "core/ImportSheet/ImportViewModel.h"

#include "core/Import/Capture/CaptureFiles.h"
#include "core/Import/Capture/CaptureImporter.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/Background/BackgroundJob.h"
#include "core/Model/Error.h"
#include "core/Model/Files/FileError.h"
#include "core/Model/Files/FolderCopy.h"
#include "core/Model/Files/UUIDText.h"

#include <QDir>
#include <QFile>
#include <QThreadPool>

#include <filesystem>
#include <system_error>

namespace zuvo {

namespace {

QString messageOf(const std::exception& error)
{
    // The application's own errors carry a description as QString; other exceptions offer only
    // what(), which is read in the local 8-bit encoding.
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return own->description();
    return QString::fromLocal8Bit(error.what());
}

// Creates the folder with its parents; an existing folder is fine.
void makeFolder(const QString& path)
{
    std::error_code error;
    const std::filesystem::path native(QFile::encodeName(path).toStdString());
    std::filesystem::create_directories(native, error);
    // The path is checked again because success means a folder is there, not merely that no error
    // was reported. Without an error code the reason given is "Not a folder".
    if (!error && std::filesystem::is_directory(native, error))
        return;
    const QString reason = error ? QString::fromLocal8Bit(error.message()) : QStringLiteral("Not a folder");
    throw FileError(path, QStringLiteral("Could not create the folder (%1)").arg(reason));
}

CaptureImportSummary runCaptureImport(const std::shared_ptr<const CaptureImporting>& importer, const QString& folder,
                                      const QString& outputFolder, bool folderIsCapture)
{
    CaptureImportSummary summary;
    if (folderIsCapture)
        summary.results.push_back(importer->importCapture(folder, outputFolder));
    else
        summary.results = importer->importCaptures(folder, outputFolder);
    return summary;
}

} // namespace

const QString& ImportViewModel::bundlesFolderName()
{
    static const QString name = QStringLiteral("Zuvo Bundles");
    return name;
}

ImportViewModel::ImportViewModel(std::shared_ptr<const CaptureImporting> importer,
                                 std::shared_ptr<LibraryService> library, std::shared_ptr<AccessScope> access,
                                 QObject* parent)
    : QObject(parent), importer_(std::move(importer)), library_(std::move(library)), access_(std::move(access))
{
}

ImportViewModel::~ImportViewModel()
{
    // The worker holds its own copies; it finishes unobserved.
    watcher_.disconnect(this);
    endAccess();
}

void ImportViewModel::setState(State state)
{
    if (state_ == state)
        return;
    state_ = std::move(state);
    emit stateChanged();
}

void ImportViewModel::setImportedIDs(std::vector<QUuid> ids)
{
    if (importedIDs_ == ids)
        return;
    importedIDs_ = std::move(ids);
    emit importedIDsChanged();
}

void ImportViewModel::setLibraryError(std::optional<QString> error)
{
    if (libraryError_ == error)
        return;
    libraryError_ = std::move(error);
    emit libraryErrorChanged();
}

void ImportViewModel::importFolder(const QString& folder)
{
    if (state_.kind == State::Kind::importing)
        return; // imports never overlap
    setState(State::importing());
    setImportedIDs({});
    // The folder is remembered only when access was really started, so endAccess stops no access
    // that this object did not start.
    if (access_ && access_->startAccessing(folder))
        accessedFolder_ = folder;
    setLibraryError(std::nullopt);

    // A board file decides the route before anything is created, so a folder that also holds
    // meta.json is still treated as a bundle and gets no output folder.
    if (pathExists(QDir(folder).filePath(kBoardFileName))) {
        importExistingBundle(folder);
        endAccess();
        return;
    }

    const QString output = QDir(folder).filePath(bundlesFolderName());
    try {
        makeFolder(output);
    } catch (const std::exception& error) {
        setState(State::failed(messageOf(error)));
        endAccess();
        return;
    }
    startCaptureImport(folder, output);
}

void ImportViewModel::importExistingBundle(const QString& folder)
{
    // A bundle has nowhere else to go, so a missing library is a failure here, whereas converted
    // captures are still written to their output folder without one.
    if (!library_) {
        setState(State::failed(QStringLiteral("There is no library to add the board to.")));
        return;
    }
    try {
        const BoardEntry entry = library_->addImportedBoard(folder);
        const Board board = decodeBoard(readRegularFile(QDir(folder).filePath(kBoardFileName), LinkPolicy::follow));
        setImportedIDs({entry.id});
        CaptureImportResult result;
        result.id = uuidText(entry.id);
        result.title = entry.title;
        result.status = CaptureImportResult::Status::imported();
        result.itemCount = static_cast<std::int64_t>(board.items.size());
        result.countsByKind = board.kindCounts();
        setState(State::finished(CaptureImportSummary{{std::move(result)}}));
    } catch (const std::exception& error) {
        setState(State::failed(messageOf(error)));
    }
}

void ImportViewModel::startCaptureImport(const QString& folder, const QString& outputFolder)
{
    const bool folderIsCapture = pathExists(QDir(folder).filePath(QStringLiteral("meta.json")));
    // The watcher is reused for every import. Without this, the connection from an earlier import
    // would remain and the finish handler would run once for each import so far.
    watcher_.disconnect(this);
    // The connection is made before setFuture, so that even a very quick job cannot finish
    // unnoticed.
    connect(&watcher_, &QFutureWatcher<Result<CaptureImportSummary>>::finished, this,
            [this, outputFolder] { finishCaptureImport(watcher_.result(), outputFolder); });
    watcher_.setFuture(startInPoolFor<CaptureImportSummary>(
        *QThreadPool::globalInstance(), "an import of a capture folder",
        [importer = importer_, folder, outputFolder, folderIsCapture] {
            return runCaptureImport(importer, folder, outputFolder, folderIsCapture);
        }));
}

void ImportViewModel::finishCaptureImport(const Result<CaptureImportSummary>& summary, const QString& outputFolder)
{
    if (summary) {
        // Bundles are registered before the state becomes finished, so a listener to stateChanged
        // already finds the ids and any library error in place.
        registerBundles(summary.value(), outputFolder);
        setState(State::finished(summary.value()));
    } else {
        setState(State::failed(summary.error()));
    }
    endAccess();
}

void ImportViewModel::registerBundles(const CaptureImportSummary& summary, const QString& outputFolder)
{
    if (!library_)
        return;
    std::vector<QUuid> ids;
    for (const CaptureImportResult& result : summary.results) {
        if (result.status.kind != CaptureImportResult::Status::Kind::imported)
            continue;
        // The path is rebuilt from title and id, so it must give the same folder name that the
        // importer wrote the bundle under.
        const QString bundle = QDir(outputFolder).filePath(CaptureImporter::bundleFolderName(result.title, result.id));
        try {
            ids.push_back(library_->addImportedBoard(bundle).id);
        } catch (const std::exception& error) {
            // If the second of three bundles throws, the first keeps its id, the error is
            // published and the third is not tried. The import still ends as finished, with the
            // error beside it.
            setLibraryError(messageOf(error));
            break; // later bundles stay in the bundles folder only
        }
        setImportedIDs(ids);
    }
    // Usually this equals the list already published and emits nothing.
    setImportedIDs(ids);
}

void ImportViewModel::endAccess()
{
    // Clearing the folder afterwards makes a second call harmless, as when the destructor runs
    // after a completed import.
    if (accessedFolder_ && access_)
        access_->stopAccessing(*accessedFolder_);
    accessedFolder_.reset();
}

} // namespace zuvo
