#pragma once
// Plays file systems this machine does not have through the board files'
// rename call (core/Model/Files/SystemRename.h), for as long as one lives:
// - an overlay whose lower layer is the folders below a root as they are now
//   (the kernel's default redirect_dir=off): every rename of one of them, an
//   exchange with one included, fails with EXDEV, while folders made later
//   (in the upper layer) and files rename as usual;
// - a file system without renameat2's flags: any call with a flag fails with
//   EINVAL;
// - a process killed at an exact step: SIGKILL just before, or just after,
//   rename number n (counted from 1).
// The settings live in the process, for the one seam at a time.
#include "core/Model/Files/SystemRename.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zuvo::test {

class RenameSeam {
public:
    enum class Kill { before, after };

    RenameSeam() { previous_ = replaceSystemRename(&RenameSeam::call); }
    ~RenameSeam()
    {
        replaceSystemRename(previous_);
        State& s = state();
        const std::lock_guard lock(s.mutex);
        s.lower.clear();
        s.withoutFlags = false;
        s.killAt = 0;
        s.count = 0;
    }
    RenameSeam(const RenameSeam&) = delete;
    RenameSeam& operator=(const RenameSeam&) = delete;

    // The folders below `root`, and `root` itself, become the lower layer.
    void lowerLayer(const QString& root)
    {
        const std::lock_guard lock(state().mutex);
        state().lower[native(root)] = inode(native(root));
        QDirIterator it(root, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const std::string path = native(it.next());
            state().lower[path] = inode(path);
        }
    }
    void withoutFlags() { state().withoutFlags = true; }
    void killAt(int rename, Kill when)
    {
        state().killAt = rename;
        state().killAfter = when == Kill::after;
    }
    // The renames asked for so far, the refused ones included.
    int renames() const { return state().count.load(); }

private:
    struct State {
        std::mutex mutex;
        std::map<std::string, ino_t> lower;
        bool withoutFlags = false;
        int killAt = 0;
        bool killAfter = false;
        std::atomic<int> count{0};
    };
    static State& state()
    {
        static State s;
        return s;
    }
    static std::string native(const QString& path) { return QFile::encodeName(path).toStdString(); }
    static ino_t inode(const std::string& path)
    {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }
    // A folder of the lower layer: still at its path, the same folder.
    static bool isLower(const char* path)
    {
        struct stat info {};
        if (::lstat(path, &info) != 0 || !S_ISDIR(info.st_mode))
            return false;
        const std::lock_guard lock(state().mutex);
        const auto found = state().lower.find(path);
        return found != state().lower.end() && found->second == info.st_ino;
    }
    static int call(const char* from, const char* to, unsigned int flags)
    {
        State& s = state();
        const int number = ++s.count;
        if (number == s.killAt && !s.killAfter)
            ::raise(SIGKILL);
        int result = 0;
        if (s.withoutFlags && flags != 0) {
            errno = EINVAL;
            result = -1;
        } else if (isLower(from) || ((flags & RENAME_EXCHANGE) && isLower(to))) {
            errno = EXDEV;
            result = -1;
        } else {
            result = ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
        }
        if (number == s.killAt && s.killAfter)
            ::raise(SIGKILL);
        return result;
    }

    SystemRename previous_ = nullptr;
};

} // namespace zuvo::test
