#pragma once
// Copies an open board's bundle folder into a folder the user chose, under the
// bundle's own name: the copy is made in "<name>.partial" and renamed into
// place only when complete, so the destination never holds half a board. When
// the name is taken, "<stem> 2.<ext>", "<stem> 3.<ext>", ... is used instead.
#include <QString>

#include <optional>

namespace zuvo {

struct BundleCopyResult {
    std::optional<QString> copiedPath; // where the copy landed
    std::optional<QString> error;      // why it failed (nothing is left behind)
};

BundleCopyResult copyBundleInto(const QString& bundleFolder, const QString& destinationFolder);

} // namespace zuvo
