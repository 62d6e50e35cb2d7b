#pragma once
// Recognises a table copied from Miro: clipboard HTML holding an HTML table and
// a Miro block whose widgets are all data tables.
#include "core/Import/Tables/Table.h"

#include <QString>

#include <optional>

namespace zuvo {

// The first HTML table of such a clipboard; none for any other clipboard, and
// for any failure on the way (never throws).
std::optional<Table> miroClipboardTable(const QString& html);

} // namespace zuvo
