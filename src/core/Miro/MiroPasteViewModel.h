#pragma once
// The open board's paste-from-Miro model: pastes Miro clipboard content into the
// document, queues the pasted images and the board's missing ones, runs one
// download run at a time into the bundle's assets folder and keeps what the
// board window shows of it (per-image progress, counts, failures, sign-in).
// Main thread; every observed value signals only a real change.
#include "core/BoardWindow/Paste/BoardPasteModel.h"
#include "core/Miro/Assets/MiroAssetDownloading.h"
#include "core/Miro/Assets/MiroAssetListing.h"

#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zuvo {

class MiroCancellation;

class MiroPasteViewModel : public BoardPasteModel {
    Q_OBJECT

public:
    using Failures = std::map<QString, QString>;

    MiroPasteViewModel(BoardDocument& document, std::optional<QString> assetsDirectory,
                       std::shared_ptr<MiroAssetDownloading> downloader, QObject* parent = nullptr);
    ~MiroPasteViewModel() override;

    // Observed state
    const AssetStore& assets() const override { return index_.store(); }
    const ImageProgress& imageProgress() const override { return imageProgress_; }
    bool isSigningIn() const override { return isSigningIn_; }
    bool isDownloading() const { return isDownloading_; }
    int savedCount() const { return savedCount_; }
    int totalCount() const { return totalCount_; }
    const Failures& failures() const { return failures_; }
    bool needsSignIn() const { return needsSignIn_; }
    const std::optional<QString>& pasteError() const { return pasteError_; }

    // Written by the banner and the sign-in sheet.
    void setIsSigningIn(bool value);
    void setFailures(Failures value);
    void setNeedsSignIn(bool value);
    void setPasteError(std::optional<QString> value);

    // Derived
    bool showsBanner() const;
    double overallProgress() const;

    // Operations
    bool canPaste() const override;
    bool paste(const QString& html, double x, double y) override;
    void resumeMissingImages() override;
    void startDownload();
    void signInFinished() override;
    void signInCancelled() override;
    void cancel() override;

    // Not observed
    const std::map<QString, ImageResource>& outstanding() const { return outstanding_; }
    const std::optional<QString>& assetsDirectory() const { return assetsDirectory_; }

signals:
    void isDownloadingChanged();
    void savedCountChanged();
    void totalCountChanged();
    void failuresChanged();
    void needsSignInChanged();
    void pasteErrorChanged();

private:
    void enqueue(const std::vector<ImageResource>& images);
    void apply(const QString& resourceID, const MiroAssetEvent& event);
    void downloadFinished(const Failures& failures, bool needsSignIn, const std::vector<ImageResource>& jobs);
    void rebuildAssets();
    void setIsDownloading(bool value);
    void setSavedCount(int value);
    void setTotalCount(int value);
    void setImageProgress(ImageProgress value);
    static QCoro::Task<void> run(QPointer<MiroPasteViewModel> model, std::shared_ptr<MiroAssetDownloading> downloader,
                                 std::vector<ImageResource> jobs, QString folder,
                                 std::shared_ptr<MiroCancellation> cancellation);

    BoardDocument& document_;
    std::optional<QString> assetsDirectory_;
    std::shared_ptr<MiroAssetDownloading> downloader_;

    MiroAssetIndex index_; // the observed assets
    bool isDownloading_ = false;
    ImageProgress imageProgress_;
    int savedCount_ = 0;
    int totalCount_ = 0;
    Failures failures_;
    bool needsSignIn_ = false;
    std::optional<QString> pasteError_;
    bool isSigningIn_ = false;

    std::map<QString, ImageResource> outstanding_;
    bool promptsForSignIn_ = false;
    std::shared_ptr<MiroCancellation> task_; // the current run
};

// The factory the board window makes its paste models with.
BoardPasteModelFactory makeMiroPasteModelFactory(std::shared_ptr<MiroAssetDownloading> downloader);

} // namespace zuvo
