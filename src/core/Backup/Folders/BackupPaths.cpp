#include "core/Backup/Folders/BackupPaths.h"

#include "core/Backup/Folders/BackupBundleName.h"
#include "core/Import/ImportText.h"
#include "core/Model/Files/SafeFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QTextBoundaryFinder>

namespace zuvo {

namespace {

bool isSeparator(char32_t c)
{
    return c == U'/' || c == U':' || c == U'\\' || QChar::category(c) == QChar::Other_Control;
}

bool isInside(const QString& root, const QString& path)
{
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

QString firstCharacters(const QString& text, int count)
{
    if (text.size() <= count)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int n = 0; n < count; ++n) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            return text;
        end = next;
    }
    return text.left(end);
}

QString backupPathComponent(const QString& name)
{
    QString joined;
    joined.reserve(name.size());
    for (const uint scalar : name.toUcs4()) {
        const char32_t c = static_cast<char32_t>(scalar);
        if (isSeparator(c))
            joined += QLatin1Char('-');
        else
            joined += QString::fromUcs4(&c, 1);
    }
    const QString component = trimmedPathText(firstCharacters(joined, backupNameLength));
    return component.isEmpty() ? QStringLiteral("Untitled") : component;
}

QString backupBundlePath(const MiroBoardSummary& board)
{
    return backupPathComponent(board.teamName) + QLatin1Char('/')
        + backupPathComponent(board.spaceName.value_or(QStringLiteral("No space"))) + QLatin1Char('/')
        + backupBundleFolderName(firstCharacters(board.title, backupNameLength), board.id);
}

bool isAcceptedBundlePath(const QString& root, const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() != 3 || !parts.last().endsWith(QLatin1String(".zuvo")))
        return false;
    for (const QString& part : parts)
        if (!isPlainFileName(part))
            return false;
    const QString base = QFileInfo(root).canonicalFilePath();
    if (base.isEmpty())
        return false;
    // Each step that exists is resolved, links included, and must stay inside.
    QString at = base;
    for (const QString& part : parts) {
        const QString next = at + QLatin1Char('/') + part;
        const QFileInfo info(next);
        if (info.isSymLink() || info.exists()) {
            const QString resolved = info.canonicalFilePath();
            if (resolved.isEmpty() || !isInside(base, resolved) || resolved == base)
                return false;
            at = resolved;
        } else {
            at = next;
        }
    }
    return true;
}

} // namespace zuvo
