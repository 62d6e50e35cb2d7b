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
// Throws FileError; on failure the target is as it was.
void moveIntoPlace(const QString& staged, const QString& target);

} // namespace zuvo
