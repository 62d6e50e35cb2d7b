#include "core/Library/LibraryClock.h"

namespace zuvo {

QDateTime defaultNow()
{
    // QDateTime carries milliseconds, the resolution of the store's dates.
    return QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch(), Qt::UTC);
}

} // namespace zuvo
