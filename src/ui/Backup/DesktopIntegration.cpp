/*
 * Looks for the entry by file name alone, folder by folder, and stops at the first hit.
 */
#include "ui/Backup/DesktopIntegration.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace zuvo {

bool isApplicationInstalled(const QString& identifier, const QStringList& folders)
{
    // A slash would lead the path out of the folder itself, and an empty identifier would match a
    // file named just ".desktop".
    if (identifier.isEmpty() || identifier.contains(QLatin1Char('/')))
        return false;
    const QStringList places = folders.isEmpty()
                                   ? QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)
                                   : folders;
    for (const QString& folder : places)
        if (QFileInfo(folder + QLatin1Char('/') + identifier + QStringLiteral(".desktop")).isFile())
            return true;
    return false;
}

} // namespace zuvo
