#pragma once
// A cookie of the sign-in web view's store, and the Cookie header made of the
// usable Miro ones: domain (one leading "." dropped) exactly the service host,
// not expired; "name=value" joined with "; " in store order.
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace zuvo {

struct MiroCookie {
    QString name;
    QString value;
    QString domain;
    std::optional<QDateTime> expires; // none: a session cookie
    QString path;                     // with name and domain, what tells two cookies apart

    bool operator==(const MiroCookie&) const = default;
};

bool isUsableMiroCookie(const MiroCookie& cookie, const QString& host, const QDateTime& now);
// None when no cookie is usable (never an empty text).
std::optional<QString> miroCookieHeader(const std::vector<MiroCookie>& cookies, const QString& host,
                                        const QDateTime& now);

} // namespace zuvo
