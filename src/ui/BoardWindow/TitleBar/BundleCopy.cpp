#include "ui/BoardWindow/TitleBar/BundleCopy.h"

#include "core/Model/Error.h"
#include "core/Model/Files/FolderCopy.h"

#include <QDir>
#include <QFileInfo>

namespace zuvo {

namespace {

QString freeTargetName(const QDir& destination, const QString& name)
{
    if (!pathExists(destination.filePath(name)) && !pathExists(destination.filePath(name + QStringLiteral(".partial"))))
        return name;
    const QFileInfo info(name);
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    for (int number = 2;; ++number) {
        const QString candidate = stem + QStringLiteral(" %1").arg(number) + suffix;
        if (!pathExists(destination.filePath(candidate)) &&
            !pathExists(destination.filePath(candidate + QStringLiteral(".partial"))))
            return candidate;
    }
}

} // namespace

BundleCopyResult copyBundleInto(const QString& bundleFolder, const QString& destinationFolder)
{
    const QFileInfo bundle(bundleFolder);
    if (!bundle.isDir())
        return {std::nullopt, QStringLiteral("The board's folder could not be found: ") + bundleFolder};
    const QDir destination(destinationFolder);
    if (!QFileInfo(destinationFolder).isDir())
        return {std::nullopt, QStringLiteral("The chosen folder could not be found: ") + destinationFolder};
    const QString target = destination.filePath(freeTargetName(destination, bundle.fileName()));
    const QString partial = target + QStringLiteral(".partial");
    try {
        // A destination inside the bundle must not copy itself into the copy.
        copyFolderTree(bundle.absoluteFilePath(), partial, QFileInfo(destinationFolder).canonicalFilePath());
        renameNoReplace(partial, target);
    } catch (const Error& error) {
        try {
            if (pathExists(partial))
                removePath(partial);
        } catch (const Error&) {
            // The first failure is the one to report.
        }
        return {std::nullopt, error.description()};
    }
    return {target, std::nullopt};
}

} // namespace zuvo
