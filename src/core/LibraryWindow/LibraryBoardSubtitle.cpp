/*
 * Chooses which of a board's dates to show and how to introduce it, leaving the relative wording
 * to relativeDateText.
 */
#include "core/LibraryWindow/LibraryBoardSubtitle.h"

#include "core/LibraryWindow/LocaleText.h"

namespace zuvo {

QString libraryBoardSubtitle(const BoardEntry& board, bool isMissing, const QDateTime& now, const QByteArray& locale)
{
    if (isMissing)
        return QStringLiteral("Files missing. Use Remove from Library.");
    // The presence of trashedAt is what marks a board as trashed here, and it makes the
    // dereference below valid.
    if (!board.trashedAt)
        return QStringLiteral("Modified ") + relativeDateText(board.modifiedAt, now, locale);
    return QStringLiteral("Trashed ") + relativeDateText(*board.trashedAt, now, locale);
}

QString libraryLastOpenedText(const BoardEntry& board, const QDateTime& now, const QByteArray& locale)
{
    if (!board.lastOpenedAt)
        return QStringLiteral("Never");
    return relativeDateText(*board.lastOpenedAt, now, locale);
}

} // namespace zuvo
