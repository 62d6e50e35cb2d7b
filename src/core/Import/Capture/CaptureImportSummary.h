#pragma once
// The results of one import run, in the order the capture folders were processed.
#include "core/Import/Capture/CaptureImportResult.h"

#include <vector>

namespace zuvo {

struct CaptureImportSummary {
    std::vector<CaptureImportResult> results;
    bool operator==(const CaptureImportSummary&) const = default;
};

} // namespace zuvo
