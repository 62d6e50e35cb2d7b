#pragma once
// The canonical 36-character upper-case text form of UUIDs, as bundle folder
// names, board source ids and item Miro ids use it.
#include <QString>
#include <QUuid>

#include <optional>
#include <string_view>

namespace zuvo {

QString uuidText(const QUuid& id);
// Accepts exactly the 36-character hyphenated form (either case); no braces.
std::optional<QUuid> parseUUIDText(const QString& text);
// Accepts only the canonical form, as uuidText writes it (upper case), in
// bytes as a folder listing gives them.
std::optional<QUuid> parseCanonicalUUIDText(std::string_view text);

} // namespace zuvo
