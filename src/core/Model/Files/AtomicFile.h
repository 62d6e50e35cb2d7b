#pragma once
// Whole-file reads and writes. A write goes to a new file in the same folder
// that is then renamed over the name, so the file is replaced whole or not at
// all, a reader never sees a partly written file, and a name that is a
// symbolic link is itself replaced (its target outside is never written). The
// new file has the user's normal permissions, whatever the old one had.
#include <QByteArray>
#include <QString>

namespace zuvo {

// Throws FileError; the previous file, if any, is left intact on failure.
void writeFileAtomically(const QString& path, const QByteArray& bytes);
// Reads a regular file whole; anything else (a pipe, a device) is refused at
// once. Throws FileError. The array's spare room holds at least
// kWholeFileSlack zero bytes past its end.
QByteArray readWholeFile(const QString& path);
inline constexpr qsizetype kWholeFileSlack = 64;

} // namespace zuvo
