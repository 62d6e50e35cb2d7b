#pragma once
// The paste model of a board opened without a Miro connection: the bundle's
// assets are indexed from its folder, nothing is downloaded and Miro content
// cannot be pasted (its images could never arrive).
#include "core/BoardWindow/Paste/BoardPasteModel.h"

namespace zuvo {

class OfflinePasteModel final : public BoardPasteModel {
    Q_OBJECT

public:
    // Lists the assets folder once; no folder gives an empty index.
    explicit OfflinePasteModel(const std::optional<QString>& assetsFolder, QObject* parent = nullptr);

    const AssetStore& assets() const override { return assets_; }
    const ImageProgress& imageProgress() const override { return progress_; }
    bool isSigningIn() const override { return false; }

    void resumeMissingImages() override {}
    void cancel() override {}
    void signInFinished() override {}

    bool canPaste() const override { return false; }
    bool paste(const QString&, double, double) override { return false; }

private:
    AssetStore assets_;
    ImageProgress progress_;
};

// A factory that gives every opened board an OfflinePasteModel.
BoardPasteModelFactory offlinePasteModelFactory();

} // namespace zuvo
