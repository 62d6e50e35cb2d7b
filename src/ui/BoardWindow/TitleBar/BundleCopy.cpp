#include "ui/BoardWindow/TitleBar/BundleCopy.h"

#include "core/Model/Error.h"
#include "core/Model/Files/FolderCopy.h"
#include "ui/BoardWindow/Log/BoardWindowUiLog.h"

#include <QDir>
#include <QFileInfo>

namespace zuvo {

namespace {

const QString copySuffix = QStringLiteral(".zuvo");
// Long titles are cut so the name with its suffixes stays within the 255 bytes
// a Linux file name may have.
constexpr int maximumStemBytes = 200;

// A path beside `path` that nothing uses yet, for work in progress.
QString freeSibling(const QString& path, const QString& suffix)
{
    QString candidate = path + suffix;
    for (int number = 2; pathExists(candidate); ++number)
        candidate = path + suffix + QString::number(number);
    return candidate;
}

bool isInside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The target's place checked before anything is written; a failure says why it is refused.
Result<> refusal(const QFileInfo& bundle, const QString& target)
{
    if (!bundle.isDir())
        return Failure{QStringLiteral("The board's folder could not be found: ") + bundle.filePath()};
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    if (!QFileInfo(folder).isDir())
        return Failure{QStringLiteral("The chosen folder could not be found: ") + folder};
    const QString source = bundle.canonicalFilePath();
    const QString where = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/') + targetInfo.fileName();
    if (isInside(where, source))
        return Failure{QStringLiteral("A copy cannot be saved inside the board's own folder.")};
    if (isInside(source, where))
        return Failure{QStringLiteral("A copy cannot replace a folder that holds the board.")};
    return {};
}

// Puts the complete copy at the target, moving an old item aside first and
// removing it only once the copy is in place.
void putInPlace(const QString& partial, const QString& target, bool replace)
{
    if (!replace || !pathExists(target)) {
        renameNoReplace(partial, target); // refuses a target that appeared meanwhile
        return;
    }
    const QString old = freeSibling(target, QStringLiteral(".replaced"));
    renameNoReplace(target, old);
    try {
        renameNoReplace(partial, target);
    } catch (const Error&) {
        renameNoReplace(old, target);
        throw;
    }
    removePath(old);
}

} // namespace

QString bundleCopyName(const QString& title)
{
    QString stem;
    for (const QChar c : title)
        stem += c == QLatin1Char('/') ? QLatin1Char('-')
                                      : (c.category() == QChar::Other_Control ? QLatin1Char(' ') : c);
    stem = stem.simplified();
    while (stem.startsWith(QLatin1Char('.')))
        stem.remove(0, 1);
    while (stem.toUtf8().size() > maximumStemBytes) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    stem = stem.trimmed();
    return (stem.isEmpty() ? QStringLiteral("Board") : stem) + copySuffix;
}

Result<QString> copyBundleTo(const QString& bundleFolder, const QString& target, bool replace)
{
    const QFileInfo bundle(bundleFolder);
    if (const Result<> placed = refusal(bundle, target); !placed)
        return Failure{placed.error()};
    const QString destination = QFileInfo(target).absoluteFilePath();
    if (pathExists(destination) && !replace)
        return Failure{QStringLiteral("“%1” already exists.").arg(QFileInfo(target).fileName())};
    const QString partial = freeSibling(destination, QStringLiteral(".partial"));
    try {
        copyFolderTree(bundle.absoluteFilePath(), partial);
        putInPlace(partial, destination, replace);
    } catch (const Error& error) {
        try {
            if (pathExists(partial))
                removePath(partial);
        } catch (const Error& e) {
            // The first failure is the one to report.
            qCWarning(lcBoardWindowUi) << "A partial copy stays after a failed copy:" << e.description();
        }
        return Failure{error.description()};
    }
    return destination;
}

} // namespace zuvo
