/*
 * Turns team, space and board names into folder names within the 255-byte limit, and checks stored
 * paths before they are used again. Names are first cut by user-perceived characters, then by
 * UTF-8 bytes, both times at a grapheme boundary so that no character is split. The naming
 * functions work on text alone and never look at the disk; only isAcceptedBundlePath does,
 * resolving links as it goes.
 */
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
    // Newline, tab and NUL are control characters too, so "a/b" and "a", newline, "b" both become
    // "a-b".
    return c == U'/' || c == U':' || c == U'\\' || QChar::category(c) == QChar::Other_Control;
}

bool isInside(const QString& root, const QString& path)
{
    // The added slash keeps "/backup2" from passing as inside "/backup".
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

QString firstCharacters(const QString& text, int count)
{
    // size() counts UTF-16 units and a character takes at least one, so a text this short cannot
    // hold more than `count`.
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

QString fitUTF8Bytes(const QString& text, int bytes)
{
    // A UTF-16 unit takes at most three bytes of UTF-8, so 85 units fit in 255 without converting
    // the text.
    if (text.size() * 3 <= bytes || text.toUtf8().size() <= bytes)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary()) {
        // The character that would cross the limit is dropped whole; if the first one already
        // does, the result is empty.
        if (QStringView(text).left(next).toUtf8().size() > bytes)
            break;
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
        else // QString::fromUcs4 would drop a U+FEFF as a byte order mark
            joined += QStringView(QChar::fromUcs4(c)).toString();
    }
    // Trimmed again after the byte cut, since that cut can give the name a new end.
    const QString component = trimmedPathText(
        fitUTF8Bytes(trimmedPathText(firstCharacters(joined, backupNameLength)), maxFileNameBytes));
    return component.isEmpty() ? QStringLiteral("Untitled") : component;
}

QString numberedFolderName(const QString& name, int n)
{
    if (n <= 1)
        return fitUTF8Bytes(name, maxFileNameBytes);
    const QString suffix = QLatin1Char(' ') + QString::number(n);
    // The suffix is ASCII, so its size is its byte count: for n = 12 it takes 3 bytes and leaves
    // 252 for the name.
    return fitUTF8Bytes(name, maxFileNameBytes - int(suffix.size())) + suffix;
}

QString backupBundleName(const QString& title, const QString& boardID, int n)
{
    static const QString extension = QStringLiteral(".zuvo");
    // For n = 1 the tail is ".zuvo", 5 bytes, and the budget 255 - 8 - 5 = 242; for n = 2 the tail
    // " 2.zuvo" takes 7 and leaves 240.
    const QString tail = (n > 1 ? QLatin1Char(' ') + QString::number(n) : QString()) + extension;
    // The bundle is first written beside itself as "<name>.partial".
    const int budget = maxFileNameBytes - int(QStringLiteral(".partial").size()) - int(tail.toUtf8().size());
    // The bytes the id takes after the title: "-<id>".
    const int idBytes = int(backupBundleFolderName(QStringLiteral("x"), boardID).toUtf8().size()) - 1
                        - int(extension.size());
    // A long id can use up the whole budget; the limit then stays at 1 and the last fitUTF8Bytes
    // cuts into the id.
    const QString shortTitle = fitUTF8Bytes(firstCharacters(title, backupNameLength), std::max(1, budget - idBytes));
    QString stem = backupBundleFolderName(shortTitle, boardID);
    // The naming rule's own ".zuvo" comes off here so that the number can stand before it in the
    // tail.
    stem.chop(extension.size());
    return fitUTF8Bytes(stem, budget) + tail;
}

QString backupBundlePath(const MiroBoardSummary& board)
{
    // The unnumbered path; clashes with folders already there are settled in placeBundle.
    return backupPathComponent(board.teamName) + QLatin1Char('/')
           + backupPathComponent(board.spaceName.value_or(QStringLiteral("No space"))) + QLatin1Char('/')
           + backupBundleName(board.title, board.id);
}

bool isReservedRootName(const QString& name)
{
    const QString folded = name.toCaseFolded();
    for (const QString& reserved : {QStringLiteral("manifest.json"), QStringLiteral("readme.md")}) {
        // The dot matters: "Manifest.json.old" is reserved, "manifest.jsonx" is not.
        if (folded == reserved || folded.startsWith(reserved + QLatin1Char('.')))
            return true;
    }
    return false;
}

bool isAcceptedBundlePath(const QString& root, const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() != 3 || !parts.last().endsWith(QLatin1String(".zuvo")))
        return false;
    for (const QString& part : parts)
        if (!isPlainFileName(part))
            return false;
    // Empty when the root does not exist, in which case no path is accepted.
    const QString base = QFileInfo(root).canonicalFilePath();
    if (base.isEmpty())
        return false;
    // Each step that exists is resolved, links included, and must stay inside.
    QString at = base;
    for (const QString& part : parts) {
        const QString next = at + QLatin1Char('/') + part;
        const QFileInfo info(next);
        // exists() follows links and is false for a dangling one, so isSymLink() is asked too; the
        // dangling link then resolves to an empty path and is refused.
        if (info.isSymLink() || info.exists()) {
            const QString resolved = info.canonicalFilePath();
            if (resolved.isEmpty() || !isInside(base, resolved) || resolved == base)
                return false;
            // Going on from the resolved place makes the next part be checked where it really
            // lies.
            at = resolved;
        } else {
            at = next;
        }
    }
    return true;
}

} // namespace zuvo
