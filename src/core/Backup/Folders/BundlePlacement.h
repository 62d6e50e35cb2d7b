#pragma once
// Where a board's bundle goes in the backup root for this run. A bundle never
// takes the place of another board's: a folder that another board's bundle,
// another record of the manifest, a link or a file already holds is passed
// over for the next name (" 2", " 3", ...). Team folders never take a name the
// root keeps for its own files, and no chosen folder is a link, so nothing is
// written outside the root.
#include "core/Backup/Manifest/MiroBackupManifest.h"

#include <QString>

namespace zuvo {

// The bundle's path relative to the root, "<team>/<space>/<name>.zuvo": the
// board's stored path when it still belongs to the board, else the first free
// place by its team, space and title.
QString placeBundle(const QString& root, const MiroBoardSummary& board, const MiroBackupManifest& manifest);

} // namespace zuvo
