/*
 * Converts UUIDs to upper-case text without braces, and parses either case back.
 */
#include "core/Model/UUIDText.h"

#include <QRegularExpression>

namespace zuvo {

QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

std::optional<QUuid> parseUUIDText(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    // Checked first because fromString turns malformed text into the null id, which valid all-zero
    // text also gives.
    if (!form.match(text).hasMatch())
        return std::nullopt;
    return QUuid::fromString(text);
}

} // namespace zuvo
