#pragma once
// Small text helpers shared by the table and capture readers: trimming by the
// character sets those formats name, and counting or cutting by user-perceived
// characters (grapheme clusters) rather than UTF-16 code units.
#include <QString>
#include <QStringView>

namespace zuvo {

// Whether the character is a space separator (category Zs) or a tab.
bool isSpaceOrTab(QChar c);

// The text without spaces (category Zs) and tabs at both ends.
QString strippedOfSpacesAndTabs(QStringView text);

// The text without spaces (category Zs), tabs and "." at both ends, as a path
// component must not begin or end.
QString trimmedPathText(QStringView text);

// The number of grapheme clusters of the text.
qsizetype graphemeCount(QStringView text);

// The first `count` grapheme clusters of the text (all of it when shorter).
QString graphemePrefix(const QString& text, qsizetype count);

// The UTF-16 length of the first `count` grapheme clusters.
qsizetype graphemePrefixLength(QStringView text, qsizetype count);

} // namespace zuvo
