#pragma once
// Copying and moving folders of the board store. Symbolic links and special files
// met inside a folder are skipped, never followed, so a copy holds only regular
// files and folders that lie inside the folder copied. Names are copied byte for
// byte (also those that are not valid UTF-8), and copies get the user's normal
// permissions, never the source's (a read-only source gives a writable copy).
// Temporaries of interrupted writes (WriteTemporaries.h) are never copied.
#include <QString>

#include <string_view>

namespace zuvo {

// Copies `from` with everything in it to `to`, which must not exist yet. A
// folder whose canonical path is `skipFolder` is left out (the copy's own
// destination when it lies inside the source). Throws FileError; what was
// copied before a failure stays for the caller to remove.
void copyFolderTree(const QString& from, const QString& to, const QString& skipFolder = {});
// Copies one regular file through a temporary file in the target folder that is
// renamed into place only when complete. Returns false, copying nothing, when a
// file of that name exists. Throws FileError.
bool copyFileNoReplace(const QString& from, const QString& to);
// Copies each regular file of the folder `from` that `to` lacks, in name
// order, leaving out names ending in `skipSuffix`. A folder `from` that cannot
// be listed holds nothing to copy. Throws FileError at the first failed copy.
void copyMissingFiles(const QString& from, const QString& to, std::string_view skipSuffix);
// Renames a file or folder; fails when the target exists. Throws FileError,
// of the kind crossDevice where the file system cannot rename that entry.
void renameNoReplace(const QString& from, const QString& to);
// Flushes the entries of the folder, and of every folder in it, to the disk,
// so that a rename made after it never outlives the files it names. Throws
// FileError.
void syncFolderTree(const QString& path);
// Flushes the entries of one folder (the one a rename changed). Throws FileError.
void syncFolder(const QString& path);
// Creates the folder with every missing folder above it. Throws FileError with
// the system's reason.
void makeFolderPath(const QString& path);
// Whether anything, a dangling symbolic link included, is at the path.
bool pathExists(const QString& path);
// Removes whatever is at the path (a link itself, not its target). Throws FileError.
void removePath(const QString& path);

} // namespace zuvo
