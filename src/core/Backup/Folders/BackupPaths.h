#pragma once
// Where a board's bundle goes in the backup root: team / space / bundle name,
// and which stored paths may be used again.
#include "core/Miro/Listing/MiroBoardSummary.h"

#include <QString>

#include <optional>

namespace zuvo {

inline constexpr int backupNameLength = 60;  // user-perceived characters
inline constexpr int maxFileNameBytes = 255; // of UTF-8, as Linux file systems count

// The text's first `count` user-perceived characters.
QString firstCharacters(const QString& text, int count);
// The text's longest start of whole user-perceived characters that takes at
// most `bytes` bytes of UTF-8.
QString fitUTF8Bytes(const QString& text, int bytes);
// A team or space name as one folder name: separators and control characters
// become "-", 60 characters kept, then trimmed; "Untitled" when empty; never
// over 255 bytes.
QString backupPathComponent(const QString& name);
// `name` as the n-th of folders that would share it: itself for 1, else with
// " n" after it, cut so that it fits in 255 bytes.
QString numberedFolderName(const QString& name, int n);
// The bundle folder name of a board: "<title>-<id>.zuvo", for n ≥ 2 with " n"
// before ".zuvo", the title (then the id) cut so that the name and its
// ".partial" twin fit in 255 bytes.
QString backupBundleName(const QString& title, const QString& boardID, int n = 1);
// "<team>/<space or No space>/<bundle name>", the last ending ".zuvo".
QString backupBundlePath(const MiroBoardSummary& board);
// Names the backup root keeps for its own files ("manifest.json", "README.md"
// and their temporary and set-aside copies), in any letter case.
bool isReservedRootName(const QString& name);

// A path read from a manifest is used only when it is three plain components
// ending ".zuvo" that stay inside the root, links resolved; anything else could
// point the runner's removals at folders outside the backup.
bool isAcceptedBundlePath(const QString& root, const QString& path);

} // namespace zuvo
