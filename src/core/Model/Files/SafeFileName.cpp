/*
 * Tests whether a string is a single path component, and turns a refusal into a FileError.
 */
#include "core/Model/Files/SafeFileName.h"

#include "core/Model/Files/FileError.h"

namespace zuvo {

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // A NUL would end the name early once it is passed as a C string, so the name checked
        // would not be the name used.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0))
            return false;
    }
    return true;
}

void requirePlainFileName(const QString& name)
{
    if (!isPlainFileName(name))
        throw FileError(name, QStringLiteral("The file name is not a single plain name"));
}

} // namespace zuvo
