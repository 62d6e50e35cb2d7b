/*
 * Words the message about unreadable rows: singular for exactly 1, plural for any other count, 0
 * included.
 */
#include "core/Library/LibraryRepository.h"

namespace zuvo {

QString damagedRowsMessage(std::size_t count)
{
    if (count == 1)
        return QStringLiteral("The library holds 1 damaged entry that could not be shown.");
    return QStringLiteral("The library holds %1 damaged entries that could not be shown.").arg(qulonglong(count));
}

} // namespace zuvo
