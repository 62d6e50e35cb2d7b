#pragma once
// A reader of comma-separated text into rows of fields. Quotes follow the
// common form (a field opened by a quote, doubled quotes inside it); fields are
// kept exactly as written, and malformed text is read, never refused.
#include <QString>
#include <QStringList>

#include <vector>

namespace zuvo {

using CSVTable = std::vector<QStringList>;

// A leading byte-order mark is dropped and CR LF read as a line feed; a lone
// carriage return is an ordinary character. Empty lines give no row. Never fails.
CSVTable parseCSV(const QString& text);

} // namespace zuvo
