#pragma once
// Runs one "Import board" action of the library for the import sheet. A picked
// folder holding "board.json" is a bundle and is copied into the library as it
// is; otherwise its capture folders are converted into bundles in its "Zuvo
// Bundles" folder on a worker thread, and every bundle written is then added to
// the library here, on the main thread, where the library service lives.
#include "core/BoardWindow/AccessScope.h"
#include "core/Import/Capture/CaptureImportSummary.h"
#include "core/Import/Capture/CaptureImporting.h"
#include "core/Library/LibraryService.h"
#include "core/Model/Result.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

namespace zuvo {

class ImportViewModel final : public QObject {
    Q_OBJECT
public:
    struct State {
        enum class Kind { finished, failed, idle, importing };
        Kind kind = Kind::idle;
        CaptureImportSummary summary; // finished only
        QString message;              // failed only: the text the user reads

        static State finished(CaptureImportSummary summary) { return {Kind::finished, std::move(summary), {}}; }
        static State failed(QString message) { return {Kind::failed, {}, std::move(message)}; }
        static State idle() { return {}; }
        static State importing() { return {Kind::importing, {}, {}}; }

        bool operator==(const State&) const = default;
    };

    // The folder of converted bundles inside the picked folder.
    static const QString& bundlesFolderName();

    ImportViewModel(std::shared_ptr<const CaptureImporting> importer, std::shared_ptr<LibraryService> library,
                    std::shared_ptr<AccessScope> access = std::make_shared<GrantingAccessScope>(),
                    QObject* parent = nullptr);
    ~ImportViewModel() override;

    const State& state() const { return state_; }
    // The sheet sets this when its folder picker reports an error.
    void setState(State state);
    // Library ids of the boards the last import added, in the order added.
    const std::vector<QUuid>& importedIDs() const { return importedIDs_; }
    // Why adding the converted bundles to the library stopped, if it did.
    const std::optional<QString>& libraryError() const { return libraryError_; }

    // Starts one import of the folder; `state` is `importing` until the outcome
    // is in it (a bundle folder is done before this returns, captures finish
    // later on the main thread). Ignored while an import is under way.
    void importFolder(const QString& folder);

signals:
    void stateChanged();
    void importedIDsChanged();
    void libraryErrorChanged();

private:
    void importExistingBundle(const QString& folder);
    void startCaptureImport(const QString& folder, const QString& outputFolder);
    void finishCaptureImport(const Result<CaptureImportSummary>& summary, const QString& outputFolder);
    void registerBundles(const CaptureImportSummary& summary, const QString& outputFolder);
    void endAccess();
    void setImportedIDs(std::vector<QUuid> ids);
    void setLibraryError(std::optional<QString> error);

    std::shared_ptr<const CaptureImporting> importer_;
    std::shared_ptr<LibraryService> library_;
    std::shared_ptr<AccessScope> access_;
    State state_;
    std::vector<QUuid> importedIDs_;
    std::optional<QString> libraryError_;
    std::optional<QString> accessedFolder_; // held from the start of an import to its end
    QFutureWatcher<Result<CaptureImportSummary>> watcher_;
};

} // namespace zuvo
