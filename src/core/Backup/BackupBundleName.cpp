#include "core/Backup/BackupBundleName.h"

#if __has_include("core/Import/CaptureImporter.h")
#include "core/Import/CaptureImporter.h"

namespace zuvo {

QString backupBundleFolderName(const QString& title, const QString& boardID)
{
    return CaptureImporter::bundleFolderName(title, boardID);
}

} // namespace zuvo

#else
// Until the capture import is in this build: the same rule, minus its cut of
// long names to 200 bytes (titles reach here cut to 60 characters already).
#include "core/Backup/BackupPaths.h"

#include <QList>

namespace zuvo {

QString backupBundleFolderName(const QString& title, const QString& boardID)
{
    QString name;
    for (const uint scalar : title.toUcs4()) {
        const char32_t c = static_cast<char32_t>(scalar);
        const QChar::Category category = QChar::category(c);
        if (c == U'/' || c == U':' || c == U'\\' || category == QChar::Other_Control
            || category == QChar::Other_Format)
            name += QLatin1Char('-');
        else
            name += QString::fromUcs4(&c, 1);
    }
    name = trimmedPathText(name);
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    QString id = boardID;
    id.remove(QLatin1Char('='));
    return name + QLatin1Char('-') + id + QStringLiteral(".zuvo");
}

} // namespace zuvo
#endif
