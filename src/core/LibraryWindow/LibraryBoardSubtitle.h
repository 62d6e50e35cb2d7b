#pragma once
// The one-line subtitle under a board's title in grid tiles and list rows.
#include "core/Library/BoardEntry.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zuvo {

// "Files missing. Use Remove from Library." for a board whose files are gone
// (trashed or not); else "Modified …" or, in the Trash, "Trashed …" with the
// date relative to now.
QString libraryBoardSubtitle(const BoardEntry& board, bool isMissing, const QDateTime& now,
                             const QByteArray& locale = {});

// The Last opened column: relative to now, or "Never".
QString libraryLastOpenedText(const BoardEntry& board, const QDateTime& now, const QByteArray& locale = {});

} // namespace zuvo
