#include "core/Model/Files/AtomicFile.h"

#include "core/Model/Files/NativeFile.h"
#include "core/Model/Files/SystemRename.h"
#include "core/Model/Files/WriteTemporaries.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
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

namespace {

// Reads into `into` until it is full or the file ends; returns the bytes read.
qsizetype readInto(int fd, char* into, qsizetype size, const QString& path)
{
    qsizetype done = 0;
    while (done < size) {
        // A read of a gigabyte at most: the kernel caps one call near 2 GB.
        const std::size_t want = std::size_t(std::min<qsizetype>(size - done, qsizetype(1) << 30));
        const ssize_t n = ::read(fd, into + done, want);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileError::fromSystem(path, QStringLiteral("Could not read the file"), errno);
        }
        done += n;
    }
    return done;
}

} // namespace

QByteArray readWholeFile(const QString& path)
{
    const native::FileHandle file = native::openRegularFile(native::bytes(path));
    // Read straight into a buffer of the file's length: a large board read in
    // small pieces into a growing buffer spends far more on moving memory
    // and faulting it in than on the read. A file that grows meanwhile is
    // read on to its end, one that shrinks up to its end.
    struct stat info {};
    const qsizetype expected = ::fstat(file.fd(), &info) == 0 && info.st_size > 0 ? qsizetype(info.st_size) : 0;
    QByteArray result(expected + kWholeFileSlack, Qt::Uninitialized);
    qsizetype size = readInto(file.fd(), result.data(), expected, path);
    result.truncate(size);
    if (size == expected) {
        char buffer[1 << 14];
        while (const qsizetype n = readInto(file.fd(), buffer, qsizetype(sizeof buffer), path)) {
            result.append(buffer, n); // past what the length promised
            size += n;
        }
    }
    // Zeroed room past the end: a parser that reads ahead of the text (the
    // JSON reader) takes it in place instead of making a padded copy.
    result.resize(size + kWholeFileSlack);
    std::memset(result.data() + size, 0, std::size_t(kWholeFileSlack));
    result.truncate(size);
    return result;
}

} // namespace zuvo
