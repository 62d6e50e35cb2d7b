#pragma once
// Copies an open board's bundle folder to a path the user chose ("Save a
// Copy…"): the copy is made beside the target in a ".partial" folder and
// renamed into place only when complete, so the target never holds half a
// board. An item already at the target is replaced only when asked to, and
// only once the new copy is complete; until then it stays as it was.
#include "core/Model/Result.h"

#include <QString>

namespace zuvo {

// The name a copy proposes: the board's title made one safe file name (no
// slashes, control characters or leading dots; "Board" when nothing is left),
// then ".zuvo".
QString bundleCopyName(const QString& title);

// Copies the bundle folder to `target`. A target inside the bundle, or one
// that holds the bundle, is refused, as is an existing target unless `replace`.
// Returns where the copy landed; a failure leaves nothing behind.
Result<QString> copyBundleTo(const QString& bundleFolder, const QString& target, bool replace);

} // namespace zuvo
