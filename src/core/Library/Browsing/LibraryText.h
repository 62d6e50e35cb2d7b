#pragma once
// How the library compares and searches titles.
#include <QCollator>
#include <QString>

namespace zuvo {

// The order a file browser uses: the current locale, letter case ignored, runs
// of digits compared by their value. Under the C locale (which compares code
// units and knows no numeric order) English collation stands in.
QCollator standardTitleCollator();

// The form in which a search term and a title are compared: canonically
// composed and case-folded, so letter case and the spelling of a composed
// character do not count and accents do.
QString foldedForTitleSearch(const QString& text);

} // namespace zuvo
