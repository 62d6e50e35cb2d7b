#pragma once
// Where a board's bundle goes in the backup root: team / space / bundle name,
// and which stored paths may be used again.
#include "core/Miro/Listing/MiroBoardSummary.h"

#include <QString>

#include <optional>

namespace zuvo {

inline constexpr int backupNameLength = 60; // user-perceived characters

// The text's first `count` user-perceived characters.
QString firstCharacters(const QString& text, int count);
// A team or space name as one folder name: separators and control characters
// become "-", 60 characters kept, then trimmed; "Untitled" when empty.
QString backupPathComponent(const QString& name);
// "<team>/<space or No space>/<bundle name>", the last ending ".zuvo".
QString backupBundlePath(const MiroBoardSummary& board);

// A path read from a manifest is used only when it is three plain components
// ending ".zuvo" that stay inside the root, links resolved; anything else could
// point the runner's removals at folders outside the backup.
bool isAcceptedBundlePath(const QString& root, const QString& path);

} // namespace zuvo
