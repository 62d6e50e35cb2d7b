#pragma once
// The import engine as the import sheet sees it, so a test can put another in
// its place. Implementations keep no state and may run on any thread.
#include "core/Import/Capture/CaptureImportResult.h"

#include <QString>

#include <vector>

namespace zuvo {

class CaptureImporting {
public:
    virtual ~CaptureImporting() = default;
    // One capture folder into a bundle in the output folder. Never throws.
    virtual CaptureImportResult importCapture(const QString& captureFolder, const QString& outputFolder) const = 0;
    // Every capture folder directly inside the parent, in name order. Never throws.
    virtual std::vector<CaptureImportResult> importCaptures(const QString& parentFolder,
                                                            const QString& outputFolder) const = 0;
};

} // namespace zuvo
