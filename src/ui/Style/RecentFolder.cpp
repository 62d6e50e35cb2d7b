#include "ui/Style/RecentFolder.h"

#include <QDir>
#include <QFileInfo>

namespace zuvo {

namespace {

QString& remembered()
{
    static QString folder;
    return folder;
}

} // namespace

QString RecentFolder::start()
{
    const QString& folder = remembered();
    // A folder removed or unmounted since would open the dialog somewhere arbitrary.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QDir::homePath();
}

void RecentFolder::remember(const QString& folder)
{
    remembered() = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

void RecentFolder::forget() { remembered().clear(); }

} // namespace zuvo
