#pragma once
// Turns capture folders (a board downloaded from Miro as "meta.json",
// "payload.json", an optional "raw/clipboard.html" and an "assets" folder) into
// board bundles. It never touches the library; the caller registers the
// bundles. A bundle is written into a ".partial" folder next to its place and
// swapped in only when complete, so a failed import leaves the earlier bundle
// of that name as it was.
#include "core/Import/Capture/CaptureImporting.h"
#include "core/Model/Files/BoardBundle.h"

#include <QString>

#include <cstdint>

namespace zuvo {

class CaptureImporter final : public CaptureImporting {
public:
    // Asset files above this size are left out, like unreadable ones.
    static constexpr std::int64_t maxAssetBytes = std::int64_t(256) << 20;
    // Bundle folder names are cut to at most this many bytes of UTF-8.
    static constexpr qsizetype maxFolderNameBytes = 200;

    CaptureImportResult importCapture(const QString& captureFolder, const QString& outputFolder) const override;
    std::vector<CaptureImportResult> importCaptures(const QString& parentFolder,
                                                    const QString& outputFolder) const override;

    // "<title>-<id>.zuvo": path separators, control and format characters turn
    // into "-", the title loses dots and blanks at both ends ("Untitled" when
    // nothing is left) and the id its "=" signs. Long names are cut on
    // character boundaries to maxFolderNameBytes. The backup names its bundles
    // the same way.
    static QString bundleFolderName(const QString& title, const QString& id);

    // Every regular file directly in the capture's "assets" folder, by name;
    // links, special files, sub-folders, unreadable and oversized files are
    // left out.
    static BundleFiles readAssets(const QString& captureFolder);
};

} // namespace zuvo
