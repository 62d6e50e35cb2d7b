#pragma once
// How the library compares and searches titles.
#include <QCollator>
#include <QString>

namespace zuvo {

// The order a file browser uses: the current locale, letter case ignored, runs
// of digits compared by their value. Under the C locale (which compares code
// units and knows no numeric order) English collation stands in.
QCollator standardTitleCollator();

// The form in which the library's search compares a term and a title:
// canonically composed and case-folded, so letter case and the spelling of a
// composed character do not count. Accents do: a title is a name its owner
// spelt, and "Résumé" and "Resume" name different boards. (The board's find,
// which looks for words in what a board shows, ignores them:
// foldedForBoardSearch.)
QString foldedForTitleSearch(const QString& text);

} // namespace zuvo
