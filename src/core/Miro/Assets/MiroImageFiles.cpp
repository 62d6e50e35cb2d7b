/*
 * Turns a chunk of image ids into a metadata request, reads the answer, and takes from a record
 * what a download needs: the original's URL and a file name. Plain values pass from step to step
 * with no shared state: parseMiroMetadata keys the records by id, and miroOriginalURL and
 * miroRecordExtension then each read one record. miroImageFileName and existingMiroImageIDs belong
 * together, since the second gets back from a folder the ids that the first put into file names.
 */
#include "core/Miro/Assets/MiroImageFiles.h"

#include "core/Model/JSON/JSONReader.h"

#include <QDir>
#include <QStringList>

#include <cmath>

namespace zuvo {

namespace {

// Letters, marks and digits of any script, lower-cased.
QString alphanumericLower(const QString& text)
{
    // Filters single UTF-16 units, so a letter held as two surrogates is dropped; ".JPEG" becomes
    // "jpeg".
    QString kept;
    for (const QChar c : text.toLower()) {
        if (c.isLetterOrNumber() || c.isMark())
            kept += c;
    }
    return kept;
}

// Takes what follows the last slash and cuts it at the first semicolon: "image/png; charset=x"
// gives "png". A lone "/" or ";" gives the empty text, which miroImageFileName takes as no
// extension.
QString contentTypeExtension(const QString& contentType)
{
    const QStringList slashParts = contentType.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (slashParts.isEmpty())
        return {};
    const QStringList semicolonParts = slashParts.last().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (semicolonParts.isEmpty())
        return {};
    return alphanumericLower(semicolonParts.first());
}

std::optional<QString> recordKey(const JSONValue& id)
{
    if (const QString* text = id.asString())
        return *text;
    const std::optional<double> number = id.asNumber();
    // Whole numbers of the signed 64-bit range only; others are skipped.
    if (!number || !std::isfinite(*number) || *number < -9223372036854775808.0 || *number >= 9223372036854775808.0)
        return std::nullopt;
    // The upper bound above is exclusive because 2^63 does not fit a qint64 and casting it would
    // be undefined.
    return QString::number(static_cast<qint64>(std::trunc(*number)));
}

} // namespace

std::optional<QUrl> miroMetadataURL(const MiroService& service, const QString& boardID, const std::vector<QString>& ids)
{
    // A dot segment would climb the path (URLs decode %2E back to a dot).
    if (boardID == QLatin1String(".") || boardID == QLatin1String(".."))
        return std::nullopt;
    // Encodes "/" too, so the id stays one path segment; dots are left alone, hence the test
    // above.
    const QByteArray segment = QUrl::toPercentEncoding(boardID);
    QStringList query;
    for (const QString& id : ids)
        query << QStringLiteral("ids=") + QString::fromLatin1(QUrl::toPercentEncoding(id));
    const QString text = QStringLiteral("https://") + service.host
                         + (service.port == 443 ? QString() : QStringLiteral(":%1").arg(service.port))
                         + QStringLiteral("/api/v1/boards/") + QString::fromLatin1(segment)
                         + QStringLiteral("/resources/batch/meta?") + query.join(QLatin1Char('&'));
    // Ids "a" and "b+c" end the text as "ids=a&ids=b%2Bc". Strict mode refuses a malformed text
    // where the tolerant mode would try to correct it.
    const QUrl url = QUrl::fromEncoded(text.toLatin1(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

MiroMetadata parseMiroMetadata(const QByteArray& body)
{
    MiroMetadata metadata;
    JSONValue top;
    try {
        top = parseJSON(body);
    } catch (const std::exception&) {
        return metadata;
    }
    const JSONValue* data = top.member(QStringLiteral("data"));
    const JSONArray* records = data ? data->asArray() : nullptr;
    if (!records)
        return metadata;
    for (const JSONValue& record : *records) {
        if (!record.isObject())
            continue;
        const JSONValue* id = record.member(QStringLiteral("id"));
        if (!id)
            continue;
        // A record whose id repeats replaces the earlier one; the number 5 and the text "5" count
        // as the same id.
        if (const std::optional<QString> key = recordKey(*id))
            metadata[*key] = record;
    }
    return metadata;
}

std::optional<QUrl> miroOriginalURL(const JSONValue* record)
{
    if (!record || !record->isObject())
        return std::nullopt;
    const JSONValue* files = record->member(QStringLiteral("files"));
    const JSONValue* original = files ? files->member(QStringLiteral("original")) : nullptr;
    const QString* text = original ? original->asString() : nullptr;
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    // A URL without a scheme is refused, as there is no base here to resolve it against.
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

std::optional<QString> miroRecordExtension(const JSONValue* record)
{
    const JSONValue* meta = record ? record->member(QStringLiteral("meta")) : nullptr;
    const JSONValue* extension = meta ? meta->member(QStringLiteral("extension")) : nullptr;
    if (const QString* text = extension ? extension->asString() : nullptr)
        return *text;
    return std::nullopt;
}

QString miroImageFileName(const QString& resourceID, const std::optional<QString>& extension,
                          const std::optional<QString>& contentType)
{
    // Both sources are cleaned before the choice, so an extension of nothing but punctuation falls
    // back to the content type.
    const QString fromType = contentType ? contentTypeExtension(*contentType) : QString();
    const QString fromRecord = extension ? alphanumericLower(*extension) : QString();
    QString chosen = (fromRecord.isEmpty() ? fromType : fromRecord).left(5);
    if (chosen == QLatin1String("jpeg"))
        chosen = QStringLiteral("jpg");
    // "<id>.part" is how an unfinished download was once named: a finished
    // picture under that name would be taken for one and fetched again.
    if (chosen.isEmpty() || chosen == QLatin1String("part"))
        chosen = QStringLiteral("bin");
    return resourceID + QLatin1Char('.') + chosen;
}

// With neither dots nor separators, a plain id names an entry directly in its folder, and
// existingMiroImageIDs gets it back whole by cutting at the last dot. The ranges are ASCII;
// QChar's own letter test would admit other scripts.
bool isPlainResourceID(const QString& resourceID)
{
    if (resourceID.isEmpty() || resourceID.size() > 128)
        return false;
    for (const QChar c : resourceID) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
                           || u == '-';
        if (!plain)
            return false;
    }
    return true;
}

std::set<QString> existingMiroImageIDs(const QString& folder)
{
    std::set<QString> ids;
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                     | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (name.endsWith(QLatin1String(".part")))
            continue;
        // Only a dot past the first character cuts the name: "ab.png" gives "ab", "a.b.png" gives
        // "a.b", and ".png" stays whole. One id under two extensions counts once.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        ids.insert(dot > 0 ? name.left(dot) : name);
    }
    return ids;
}

bool isMiroAppURL(const MiroService& service, const QUrl& url)
{
    if (url.host().isEmpty() || url.host().toLower() != service.host)
        return false;
    const QString path = url.path();
    // Matching with the trailing slash keeps out paths such as "/apple".
    return path == QLatin1String("/app") || path.startsWith(QLatin1String("/app/"));
}

} // namespace zuvo
