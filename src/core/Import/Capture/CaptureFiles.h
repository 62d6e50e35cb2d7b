#pragma once
// The file-system steps of the capture import: reads that refuse special files
// (a FIFO or device would block or never end), an entry-type test that does not
// follow links, and the swap of a finished bundle into its place.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace zuvo {

enum class LinkPolicy { follow, refuse };

// Reads a regular file whole. Throws FileError for anything else (a folder, a
// FIFO, a device; a symbolic link under LinkPolicy::refuse), for a read
// failure, and for a file larger than `maxBytes` when that is not negative.
QByteArray readRegularFile(const QString& path, LinkPolicy links, std::int64_t maxBytes = -1);

// Whether the entry is a folder itself (a link to one is not); none when the
// entry cannot be examined.
std::optional<bool> isFolderEntry(const QString& path);

// The names in a folder, hidden ones included; empty when it cannot be listed.
QStringList folderEntryNames(const QString& folder);

// Puts the finished folder `staged` at `target`: renamed into place when the
// target is free, else exchanged with what is there, which is then removed.
// Where the file system has no exchange the earlier bundle is set aside as
// "<target>.replaced" first; where it cannot rename the earlier bundle at all
// (an overlay's lower layer) the new one, flushed to the disk, is renamed to
// "<target>.incoming" and takes the target's name once the earlier is removed.
// A replace that a kill interrupted is ended first (finishInterruptedReplace).
// Throws FileError; on a failure before the new bundle is whole beside it, the
// target is as it was.
void moveIntoPlace(const QString& staged, const QString& target);

// Ends a replace of `target` that a kill interrupted, so that no version of
// the bundle is lost: a whole new bundle left as "<target>.incoming" takes the
// target's place; an earlier bundle left as "<target>.replaced" is put back
// when the target is missing, else removed. Throws FileError.
void finishInterruptedReplace(const QString& target);

} // namespace zuvo
