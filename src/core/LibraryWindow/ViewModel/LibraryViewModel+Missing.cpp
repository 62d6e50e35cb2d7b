// Which library boards lack their board.json on disk. Every reload asks this
// of every board, so for the file store the test runs on the board root's
// open folder (one access() per bundle, relative to it) instead of building
// and resolving a whole path per board; it answers what FileBoardStore::exists
// answers (a file named board.json in the bundle folder, links followed).
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"

#include "core/Library/LibraryService.h"
#include "core/Model/Files/FileBoardStore.h"
#include "core/Model/Files/UUIDText.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuvo {

namespace {

// The open board root, closed when it goes; -1 when the root cannot be opened.
class OpenFolder {
public:
    explicit OpenFolder(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~OpenFolder()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

bool hasBoardFile(int rootFD, const QUuid& id)
{
    const QByteArray relative = (uuidText(id) + QStringLiteral(".zuvo/board.json")).toLatin1();
    struct stat info {};
    return ::fstatat(rootFD, relative.constData(), &info, 0) == 0;
}

} // namespace

QSet<QUuid> LibraryViewModel::missingBundles() const
{
    QSet<QUuid> missing;
    const BoardStore& store = service_->store();
    const auto* files = dynamic_cast<const FileBoardStore*>(&store);
    if (!files) {
        for (const BoardEntry& entry : boards_)
            if (!store.exists(entry.id))
                missing.insert(entry.id);
        return missing;
    }
    const OpenFolder root(files->root());
    for (const BoardEntry& entry : boards_)
        if (root.fd() < 0 || !hasBoardFile(root.fd(), entry.id))
            missing.insert(entry.id);
    return missing;
}

} // namespace zuvo
