// The library asks after every board's board.json on each reload, so this test
// opens the board root once and makes one fstatat() per bundle relative to it,
// instead of building and resolving a whole path per board. It answers what
// exists() answers: a file named board.json in the bundle folder, links
// followed. A root that cannot be opened holds no board.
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
    explicit OpenFolder(const QByteArray& path) : fd_(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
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

BoardStore::MissingBoardsTest FileBoardStore::missingBoardsTest() const
{
    return [root = QFile::encodeName(root_)](const std::vector<QUuid>& ids) {
        QSet<QUuid> missing;
        const OpenFolder folder(root);
        for (const QUuid& id : ids)
            if (folder.fd() < 0 || !hasBoardFile(folder.fd(), id))
                missing.insert(id);
        return missing;
    };
}

} // namespace zuvo
