#pragma once
// The canonical 36-character upper-case text form of UUIDs, as bundle folder
// names, board source ids and item Miro ids use it.
#include <QString>
#include <QUuid>

#include <optional>

namespace zuvo {

QString uuidText(const QUuid& id);
// Accepts exactly the 36-character hyphenated form (either case); no braces.
std::optional<QUuid> parseUUIDText(const QString& text);

} // namespace zuvo
