#pragma once
// The folder name of a backed-up board's bundle: the capture import's naming
// rule ("<title>-<id>.zuvo"), so both write bundles under the same names.
#include <QString>

namespace zuvo {

QString backupBundleFolderName(const QString& title, const QString& boardID);

} // namespace zuvo
