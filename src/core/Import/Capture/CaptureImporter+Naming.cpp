// The bundle folder name of a board: its title and content id made safe as one
// path component.
#include "core/Import/Capture/CaptureImporter.h"

#include "core/Import/ImportText.h"

#include <QList>
#include <QStringView>
#include <QTextBoundaryFinder>

namespace zuvo {

namespace {

bool isSeparator(char32_t c)
{
    if (c == U'/' || c == U':' || c == U'\\')
        return true;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

// Every separator becomes "-", so neighbouring ones give empty pieces between dashes.
QString withSeparatorsReplaced(const QString& text)
{
    QString result;
    result.reserve(text.size());
    const QList<uint> scalars = text.toUcs4();
    for (uint scalar : scalars) {
        const char32_t c = static_cast<char32_t>(scalar);
        if (isSeparator(c))
            result += QLatin1Char('-');
        else
            result += QString::fromUcs4(&c, 1);
    }
    return result;
}

qsizetype utf8Size(const QString& text) { return text.toUtf8().size(); }

// The longest prefix of whole characters that fits in `bytes` of UTF-8.
QString cutToBytes(const QString& text, qsizetype bytes)
{
    if (utf8Size(text) <= bytes)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0;
    qsizetype used = 0;
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        used += utf8Size(text.sliced(start, end - start));
        if (used > bytes)
            break;
        fits = end;
        start = end;
    }
    return text.left(fits);
}

} // namespace

QString CaptureImporter::bundleFolderName(const QString& title, const QString& id)
{
    static const QString extension = QStringLiteral(".zuvo");
    QString cleanTitle = trimmedPathText(withSeparatorsReplaced(title));
    if (cleanTitle.isEmpty())
        cleanTitle = QStringLiteral("Untitled");
    QString cleanID = withSeparatorsReplaced(QString(id).remove(QLatin1Char('=')));

    // Keep the name well inside the file system's 255 bytes, leaving room for
    // the ".partial" of a bundle being written. The id keeps names apart, so
    // the title gives way first; each keeps at least half the room.
    const qsizetype room = maxFolderNameBytes - 1 - extension.size();
    const qsizetype titleBytes = utf8Size(cleanTitle);
    const qsizetype idBytes = utf8Size(cleanID);
    if (titleBytes + idBytes > room) {
        const qsizetype half = room / 2;
        const qsizetype idRoom = idBytes <= half ? idBytes : std::max(half, room - titleBytes);
        cleanID = cutToBytes(cleanID, idRoom);
        cleanTitle = trimmedPathText(cutToBytes(cleanTitle, room - utf8Size(cleanID)));
        if (cleanTitle.isEmpty())
            cleanTitle = QStringLiteral("Untitled");
    }
    return cleanTitle + QLatin1Char('-') + cleanID + extension;
}

} // namespace zuvo
