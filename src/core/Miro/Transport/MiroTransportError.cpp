/*
 * Puts a transport failure into words: a fixed sentence for its kind, then the detail if there is
 * one. The time-bound failure is built here too, with the bound itself as its detail.
 */
#include "core/Miro/Transport/MiroTransportError.h"

#include <algorithm>

namespace zuvo {

QString MiroTransportError::description() const
{
    QString text;
    // There is no default branch, so a kind added to the enum without a case here would give an
    // empty sentence.
    switch (kind_) {
    case Kind::cancelled:
        text = QStringLiteral("The download was cancelled");
        break;
    case Kind::timedOut:
        text = QStringLiteral("The request timed out");
        break;
    case Kind::tookTooLong:
        text = QStringLiteral("The download took too long");
        break;
    case Kind::tooManyRedirects:
        text = QStringLiteral("Too many redirects");
        break;
    case Kind::badServerResponse:
        text = QStringLiteral("The server sent a bad response");
        break;
    case Kind::tooLarge:
        text = QStringLiteral("The file is too large");
        break;
    case Kind::refusedURL:
        text = QStringLiteral("Only https addresses are loaded");
        break;
    case Kind::network:
        text = QStringLiteral("The connection failed");
        break;
    case Kind::file:
        text = QStringLiteral("The file could not be written");
        break;
    }
    if (!detail_.isEmpty())
        text += QStringLiteral(": ") + detail_;
    return text;
}

MiroTransportError MiroTransportError::tookLongerThan(std::chrono::milliseconds bound)
{
    using namespace std::chrono;
    // Whole units, rounded down: 150 s reads "more than 2 minutes", while 90 s stays below the
    // two-minute step and reads "more than 90 seconds".
    if (bound >= minutes(2))
        return {Kind::tookTooLong, QStringLiteral("more than %1 minutes").arg(duration_cast<minutes>(bound).count())};
    // A bound of 400 ms would count as 0 seconds; it is raised to 1.
    const qint64 count = std::max<qint64>(1, duration_cast<seconds>(bound).count());
    return {Kind::tookTooLong,
            count == 1 ? QStringLiteral("more than 1 second") : QStringLiteral("more than %1 seconds").arg(count)};
}

} // namespace zuvo
