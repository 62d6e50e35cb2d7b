/*
 * Writes through QSaveFile and reads through QFile, turning each failure they report into a
 * FileError that carries the path and Qt's own error text.
 */
#include "core/Model/AtomicFile.h"

#include "core/Model/FileError.h"

#include <QFile>
#include <QSaveFile>

namespace zuvo {

namespace {

// An empty detail leaves the text bare; otherwise "Could not read the file" and "No such file"
// give "Could not read the file (No such file)".
QString reason(const char* what, const QString& detail)
{
    const QString text = QString::fromLatin1(what);
    return detail.isEmpty() ? text : text + QStringLiteral(" (") + detail + QLatin1Char(')');
}

} // namespace

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(path, reason("Could not write the file", file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        // Taken before cancelWriting(), which replaces the error string with its own.
        const QString detail = file.errorString();
        file.cancelWriting();
        throw FileError(path, reason("Could not write the file", detail));
    }
    if (!file.commit())
        throw FileError(path, reason("Could not write the file", file.errorString()));
}

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(path, reason("Could not read the file", file.errorString()));
    QByteArray bytes = file.readAll();
    // readAll() has no failure value, and an empty file also yields no bytes, so only error()
    // tells them apart.
    if (file.error() != QFileDevice::NoError)
        throw FileError(path, reason("Could not read the file", file.errorString()));
    return bytes;
}

} // namespace zuvo
