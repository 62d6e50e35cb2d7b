#pragma once
// The beginning of a text that a few lines of a given width can show. Laying
// out or eliding a whole title or card text of a million letters takes
// seconds (and wrapping one long word takes time that grows with the square
// of its length), while what a line shows is a few hundred characters: the
// callers lay out and elide this prefix instead.
#include <QFontMetrics>
#include <QString>

namespace zuvo {

// `text`, cut after as many characters as `lines` lines of `width` pixels in
// the metrics' font can show of the narrowest glyphs, with more after them so
// that the last line still reads as cut. The whole text when it is shorter.
QString shownTextPrefix(const QString& text, const QFontMetrics& metrics, int width, int lines = 1);

} // namespace zuvo
