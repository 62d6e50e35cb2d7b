/*
 * Picks out the cookies of a store that may go to one host and renders them as a single Cookie
 * header value.
 */
#include "core/Miro/Transport/MiroCookie.h"

#include <QStringList>

namespace zuvo {

bool isUsableMiroCookie(const MiroCookie& cookie, const QString& host, const QDateTime& now)
{
    const QString domain = cookie.domain.startsWith(QLatin1Char('.')) ? cookie.domain.mid(1) : cookie.domain;
    return domain == host && (!cookie.expires || *cookie.expires > now);
}

std::optional<QString> miroCookieHeader(const std::vector<MiroCookie>& cookies, const QString& host,
                                        const QDateTime& now)
{
    QStringList pieces;
    for (const MiroCookie& cookie : cookies) {
        if (isUsableMiroCookie(cookie, host, now))
            pieces << cookie.name + QLatin1Char('=') + cookie.value;
    }
    if (pieces.isEmpty())
        return std::nullopt;
    return pieces.join(QStringLiteral("; "));
}

} // namespace zuvo
