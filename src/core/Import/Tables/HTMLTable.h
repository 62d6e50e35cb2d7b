#pragma once
// A small, tolerant reader of the first table in an HTML text. It is not aware
// of nesting, never fails and scans its input once per element kind, so
// malformed or huge HTML cannot make it hang.
#include "core/Import/Tables/Table.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zuvo {

// The inner HTML of every element with the tag name, in document order. Tag
// names match case-sensitively and only when followed by ">" or a space (so
// "th" does not match "thead"); an element left unclosed ends the scan.
QStringList htmlElementContents(const QString& tag, const QString& html);

// The header ("th" cells of a first row) and data rows ("td" cells) of the
// first "<table"…"</table>"; cell texts are the plain text of their HTML,
// trimmed. None without a complete table or without any cell.
std::optional<Table> parseHTMLTable(const QString& html);

} // namespace zuvo
