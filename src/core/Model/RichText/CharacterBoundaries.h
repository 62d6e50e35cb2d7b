#pragma once
// Boundaries between user-perceived characters (extended grapheme clusters)
// by ICU's rules: an emoji of several code points, a flag, a letter with its
// marks are each one character. Not QTextBoundaryFinder: Qt 6.4 splits a
// flag that follows a pictograph ("😀🇩🇪" into three), and after an Indic
// conjunct it puts a boundary between every two code units, even inside a
// surrogate pair.
#include <QStringView>

namespace zuvo {

// The last character boundary at or before `position` (held within the
// text): `position` itself when a character starts there, 0 at the latest.
qsizetype characterBoundaryAtOrBefore(QStringView text, qsizetype position);

// The code point that starts at `index`: a surrogate pair read whole, a lone
// surrogate as itself.
char32_t codePointAt(QStringView text, qsizetype index);

} // namespace zuvo
