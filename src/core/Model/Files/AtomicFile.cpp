#include "core/Model/Files/AtomicFile.h"

#include "core/Model/Files/NativeFile.h"
#include "core/Model/Files/SystemRename.h"
#include "core/Model/Files/WriteTemporaries.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace zuvo {

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    const std::string target = native::bytes(path);
    std::string temporary;
    native::FileHandle file = native::createTemporaryFile(
        native::folderOf(target), atomicWriteTemporaryPrefix(native::nameOf(target)), temporary, path);
    try {
        native::writeAll(file, bytes.constData(), std::size_t(bytes.size()), path);
        if (const int error = file.close())
            throw FileError::fromSystem(path, QStringLiteral("Could not write the file"), error);
        // rename() replaces the directory entry, a link included, never what it points at.
        if (systemRename(temporary.c_str(), target.c_str(), 0) != 0)
            throw FileError::fromSystem(path, QStringLiteral("Could not write the file"), errno);
    } catch (...) {
        file.close();
        ::unlink(temporary.c_str());
        throw;
    }
}

QByteArray readWholeFile(const QString& path)
{
    const native::FileHandle file = native::openRegularFile(native::bytes(path));
    QByteArray result;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(file.fd(), buffer, sizeof buffer);
        if (n == 0)
            return result;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileError::fromSystem(path, QStringLiteral("Could not read the file"), errno);
        }
        result.append(buffer, n);
    }
}

} // namespace zuvo
