#pragma once
// Makes a folder that the repair may not remove, the way a user's system can:
// a file in it marked immutable (for the root user, who may remove anything
// else) or a read-only folder around a file (for anyone else). Undone when the
// guard goes, so the test's folder can be cleaned up.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuvo::test {

class UndeletableEntry {
public:
    // Creates `folder` (missing folders above too) with a file "stuck" inside.
    explicit UndeletableEntry(const QString& folder) : folder_(folder), file_(folder + "/stuck")
    {
        if (::mkdir(QFile::encodeName(folder_).constData(), 0777) != 0 && errno != EEXIST)
            return;
        QFile f(file_);
        if (!f.open(QIODevice::WriteOnly) || f.write("stuck") != 5)
            return;
        f.close();
        if (::geteuid() == 0)
            ready_ = setImmutable(true);
        else
            ready_ = ::chmod(QFile::encodeName(folder_).constData(), 0555) == 0;
    }
    ~UndeletableEntry() { release(); }
    UndeletableEntry(const UndeletableEntry&) = delete;
    UndeletableEntry& operator=(const UndeletableEntry&) = delete;

    // False where the file system cannot hold such a folder (the test then skips).
    bool isReady() const { return ready_; }
    void release()
    {
        if (!ready_)
            return;
        if (::geteuid() == 0)
            setImmutable(false);
        else
            ::chmod(QFile::encodeName(folder_).constData(), 0755);
        ready_ = false;
    }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(file_).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString folder_;
    QString file_;
    bool ready_ = false;
};

} // namespace zuvo::test
