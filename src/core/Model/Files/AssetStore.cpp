#include "core/Model/Files/AssetStore.h"

#include <QDir>

namespace zuvo {

namespace {

// The name without its last extension; a name whose only dot leads it is kept whole.
QString keyOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

AssetStore::AssetStore(const std::optional<QString>& folder)
{
    if (!folder)
        return;
    const QDir dir(*folder);
    // One shallow listing; an unlistable folder lists as empty. A name ending
    // in ".part" is a download that has not finished, whether under the final
    // name ("<id>.png.part") or as it was once named ("<id>.part"), where it
    // would pass for the picture: never a picture.
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Name);
    for (const QString& name : names)
        if (!name.endsWith(QLatin1String(".part")))
            files[keyOf(name)] = dir.absoluteFilePath(name);
}

std::optional<QString> AssetStore::file(const QString& resourceID) const
{
    const auto it = files.find(resourceID);
    if (it == files.end())
        return std::nullopt;
    return it->second;
}

} // namespace zuvo
