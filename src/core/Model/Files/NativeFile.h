#pragma once
// The thin layer over the system's file calls that the bundle writers and the
// folder copy share. Paths are byte strings, as the file system keeps them, so
// a name that is not valid UTF-8 survives a copy unchanged. New files and
// folders get the user's normal permissions (0666 and 0777 less the umask).
#include "core/Model/Files/FileError.h"

#include <QString>

#include <string>
#include <vector>

namespace zuvo::native {

std::string bytes(const QString& path);
// The path as a user reads it (invalid UTF-8 shown with replacement marks).
QString shown(const std::string& path);
std::string join(const std::string& folder, const std::string& name);
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

// An open file descriptor, closed when the handle goes.
class FileHandle {
public:
    explicit FileHandle(int fd = -1) : fd_(fd) {}
    FileHandle(FileHandle&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    FileHandle& operator=(FileHandle&&) = delete;
    ~FileHandle();
    int fd() const { return fd_; }
    // Closes now; a failed close of a written file is a failed write.
    int close();

private:
    int fd_;
};

// A new empty file "<prefix><random>" in the folder, open for writing.
// `created` receives its path. Throws FileError naming `shownTarget`.
FileHandle createTemporaryFile(const std::string& folder, const std::string& prefix, std::string& created,
                               const QString& shownTarget);
// Writes every byte, then flushes them to the disk. Throws FileError.
void writeAll(const FileHandle& file, const char* data, std::size_t size, const QString& shownTarget);
// Opens a regular file for reading; anything else (a pipe, a device, a
// folder) is refused without waiting for a writer. Throws FileError.
FileHandle openRegularFile(const std::string& path);
// The names in a folder, in no particular order; none when it cannot be listed.
std::vector<std::string> folderNames(const std::string& folder);
// Whether anything exists at the path (links followed).
bool exists(const std::string& path);

// Creates the folder with every missing folder above it. Throws FileError with
// the system's reason.
void makeFolders(const std::string& path);

} // namespace zuvo::native
