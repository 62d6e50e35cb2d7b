#pragma once
// Whole-file reads and writes. A write goes to a temporary file in the same folder
// that is then renamed over the target, so the file is replaced whole or not at
// all and a reader never sees a partly written file.
#include <QByteArray>
#include <QString>

namespace zuvo {

// Throws FileError; the previous file, if any, is left intact on failure.
void writeFileAtomically(const QString& path, const QByteArray& bytes);
// Reads a regular file whole. Throws FileError.
QByteArray readWholeFile(const QString& path);

} // namespace zuvo
