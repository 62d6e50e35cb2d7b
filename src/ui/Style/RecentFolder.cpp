#include "ui/Style/RecentFolder.h"

#include "core/Model/Settings/AppSettings.h"

#include <QDir>
#include <QFileInfo>

namespace zuvo {

QString RecentFolder::start()
{
    const QString folder = AppSettings().lastDialogFolder();
    // A folder removed or unmounted since would open the dialog somewhere arbitrary.
    if (!folder.isEmpty() && QFileInfo(folder).isAbsolute() && QFileInfo(folder).isDir())
        return folder;
    return QDir::homePath();
}

void RecentFolder::remember(const QString& folder)
{
    AppSettings().setLastDialogFolder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

void RecentFolder::forget() { AppSettings().forgetLastDialogFolder(); }

} // namespace zuvo
