#include "ui/Style/RecentFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace zuvo {

namespace {

const QString lastFolderKey = QStringLiteral("dialogs.lastFolder");

} // namespace

QString RecentFolder::start()
{
    const QString folder = QSettings().value(lastFolderKey).toString();
    // A folder removed or unmounted since would open the dialog somewhere arbitrary.
    if (!folder.isEmpty() && QFileInfo(folder).isAbsolute() && QFileInfo(folder).isDir())
        return folder;
    return QDir::homePath();
}

void RecentFolder::remember(const QString& folder)
{
    QSettings().setValue(lastFolderKey, QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

void RecentFolder::forget() { QSettings().remove(lastFolderKey); }

} // namespace zuvo
