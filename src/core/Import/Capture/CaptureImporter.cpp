#include "core/Import/Capture/CaptureImporter.h"

#include "core/Import/Capture/CaptureFiles.h"
#include "core/Import/Capture/CaptureMeta.h"
#include "core/Import/ImportError.h"
#include "core/Import/Log/ImportLog.h"
#include "core/Import/Payload/MiroPayload.h"
#include "core/Model/Files/BoardBundle.h"
#include "core/Model/Files/FolderCopy.h"
#include "core/Model/Background/BackgroundJob.h"
#include "core/Model/Background/ThreadBudget.h"
#include "core/Model/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

namespace zuvo {

namespace {

// The folder's own name; a trailing separator does not hide it.
QString folderName(const QString& folder) { return QFileInfo(QDir::cleanPath(folder)).fileName(); }

QString joined(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

CaptureImportResult failure(QString id, QString title, QString text)
{
    CaptureImportResult result;
    result.id = std::move(id);
    result.title = std::move(title);
    result.status = CaptureImportResult::Status::failed(std::move(text));
    return result;
}

// The payload reader's errors keep their fixed case names; every other error
// gives its description.
QString plainText(const std::exception& error)
{
    if (const auto* import = dynamic_cast<const ImportError*>(&error))
        return import->plainDescription();
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return own->description();
    return QString::fromLocal8Bit(error.what());
}

Board boardOfCapture(const QByteArray& payload, const CaptureMeta& meta)
{
    Board board = decodeMiroPayload(payload, meta.title);
    board.team = meta.team;
    board.sourceParentID = meta.parentId;
    board.createdAt = meta.createdAt;
    board.lastModifiedAt = meta.lastModifiedAt;
    return board;
}

BundleFiles rawFiles(const QString& captureFolder, const QByteArray& payload)
{
    BundleFiles raw{{QStringLiteral("payload.json"), payload}};
    try {
        raw[QStringLiteral("clipboard.html")] = readRegularFile(
            joined(captureFolder, QStringLiteral("raw/clipboard.html")), LinkPolicy::follow);
    } catch (const Error&) {
        // The clipboard HTML is optional: a bundle without it is complete.
    }
    return raw;
}

// Writes the bundle beside its place and swaps it in once whole, so a failure
// leaves any earlier bundle of that name untouched.
void writeBundleInPlace(const Board& board, const BundleFiles& raw, const BundleFiles& assets, const QString& bundle)
{
    // An earlier bundle that a killed replace left aside is back in place
    // before anything else is written beside it.
    finishInterruptedReplace(bundle);
    const QString staged = bundle + QStringLiteral(".partial");
    if (pathExists(staged))
        removePath(staged);
    try {
        writeBoardBundle(board, raw, assets, staged);
        moveIntoPlace(staged, bundle);
    } catch (...) {
        try {
            if (pathExists(staged))
                removePath(staged);
        } catch (const Error& e) {
            qCWarning(lcImport) << "A staged bundle stays after a failed import:" << e.description();
        }
        throw;
    }
}

// The capture folders directly inside the parent, in the plain code-point
// order of their canonically composed names.
std::vector<QString> captureFolders(const QString& parentFolder)
{
    struct Capture {
        std::u32string key;
        std::u32string raw;
        QString path;
    };
    std::vector<Capture> captures;
    for (const QString& entry : folderEntryNames(parentFolder)) {
        const QString path = joined(parentFolder, entry);
        if (isFolderEntry(path) != true || !pathExists(joined(path, QStringLiteral("meta.json"))))
            continue;
        captures.push_back(
            {entry.normalized(QString::NormalizationForm_C).toStdU32String(), entry.toStdU32String(), path});
    }
    // Names equal after composition keep a fixed order by their raw form.
    std::sort(captures.begin(), captures.end(),
              [](const Capture& a, const Capture& b) { return a.key != b.key ? a.key < b.key : a.raw < b.raw; });
    std::vector<QString> paths;
    paths.reserve(captures.size());
    for (Capture& capture : captures)
        paths.push_back(std::move(capture.path));
    return paths;
}

// The bundle a capture would write, folded so that names a file system may
// take for one (letter case, composition) share a key; none when its
// metadata does not read.
std::optional<QString> bundleKey(const QString& captureFolder)
{
    try {
        const CaptureMeta meta = CaptureMeta::decode(
            readRegularFile(joined(captureFolder, QStringLiteral("meta.json")), LinkPolicy::follow));
        return CaptureImporter::bundleFolderName(meta.title, meta.contentId)
            .normalized(QString::NormalizationForm_C)
            .toCaseFolded();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

CaptureImportResult CaptureImporter::importCapture(const QString& captureFolder, const QString& outputFolder) const
{
    const QString name = folderName(captureFolder);
    CaptureMeta meta;
    try {
        meta = CaptureMeta::decode(
            readRegularFile(joined(captureFolder, QStringLiteral("meta.json")), LinkPolicy::follow));
    } catch (const std::exception& error) {
        return failure(name, name, plainText(error));
    }

    const QString payloadPath = joined(captureFolder, QStringLiteral("payload.json"));
    if (!pathExists(payloadPath)) {
        CaptureImportResult result;
        result.id = meta.contentId;
        result.title = meta.title;
        result.status = CaptureImportResult::Status::noPayload();
        return result;
    }

    try {
        const QByteArray payload = readRegularFile(payloadPath, LinkPolicy::follow);
        const Board board = boardOfCapture(payload, meta);
        const QString bundle = joined(outputFolder, bundleFolderName(meta.title, meta.contentId));
        writeBundleInPlace(board, rawFiles(captureFolder, payload), readAssets(captureFolder), bundle);

        CaptureImportResult result;
        result.id = meta.contentId;
        result.title = meta.title;
        result.status = CaptureImportResult::Status::imported();
        result.itemCount = static_cast<std::int64_t>(board.items.size());
        result.countsByKind = board.kindCounts();
        return result;
    } catch (const std::exception& error) {
        return failure(name, meta.title, plainText(error));
    }
}

std::vector<CaptureImportResult> CaptureImporter::importCaptures(const QString& parentFolder,
                                                                 const QString& outputFolder) const
{
    const std::vector<QString> captures = captureFolders(parentFolder);

    // Captures that write different bundles run side by side (most of the
    // time goes to the file system); those that write the same bundle run one
    // after another in name order, so the later one wins as it would alone.
    std::vector<std::vector<std::size_t>> groups;
    std::map<QString, std::size_t> groupOfBundle;
    for (std::size_t i = 0; i < captures.size(); ++i) {
        const std::optional<QString> bundle = bundleKey(captures[i]);
        if (!bundle) {
            groups.push_back({i});
            continue;
        }
        const auto [entry, added] = groupOfBundle.try_emplace(*bundle, groups.size());
        if (added)
            groups.emplace_back();
        groups[entry->second].push_back(i);
    }

    std::vector<CaptureImportResult> results(captures.size());
    QThreadPool pool;
    ThreadBudget::machine().size(pool, ThreadSet::CaptureImports); // each holds a capture in memory
    for (const std::vector<std::size_t>& group : groups) {
        startInPool(pool, "an import of captures", [this, &captures, &results, &outputFolder, group] {
            for (std::size_t i : group) {
                // A capture whose import throws is reported failed, never as
                // a default (imported) result, and the group goes on.
                try {
                    results[i] = importCapture(captures[i], outputFolder);
                } catch (...) {
                    const QString name = folderName(captures[i]);
                    results[i] = failure(name, name, describeFailure(std::current_exception()));
                }
            }
        });
    }
    pool.waitForDone();
    return results;
}

BundleFiles CaptureImporter::readAssets(const QString& captureFolder)
{
    const QString assets = joined(captureFolder, kAssetsFolderName);
    BundleFiles files;
    if (isFolderEntry(assets) != true)
        return files;
    for (const QString& name : folderEntryNames(assets)) {
        try {
            files[name] = readRegularFile(joined(assets, name), LinkPolicy::refuse, maxAssetBytes);
        } catch (const Error&) {
            // Links, special files, sub-folders and unreadable or oversized
            // files are left out of the bundle.
        }
    }
    return files;
}

} // namespace zuvo
