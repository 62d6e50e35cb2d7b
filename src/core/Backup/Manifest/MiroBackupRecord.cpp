/*
 * Converts one board's backup record to and from JSON and writes its line in the readable summary.
 * Reading is strict: helpers look up members and check their types, and each problem leaves
 * through fail() as a DecodingError naming the key. Writing mirrors this, so members that reading
 * requires are written even when empty, while an absent path or error is left out.
 */
#include "core/Backup/Manifest/MiroBackupRecord.h"

#include "core/Model/JSON/CodingError.h"

#include <cmath>

namespace zuvo {

namespace {

// Since this never returns, callers may dereference a value right after the check that calls it.
[[noreturn]] void fail(DecodingError::Kind kind, const QString& key, const QString& message)
{
    throw DecodingError(kind, key, message);
}

const JSONValue& requiredMember(const JSONObject& object, const char* key)
{
    // A member holding null counts as present; the caller's type check has to refuse it.
    const JSONValue* value = object.find(QString::fromLatin1(key));
    if (!value)
        fail(DecodingError::Kind::keyNotFound, QString::fromLatin1(key), QStringLiteral("No value for this key."));
    return *value;
}

std::int64_t wholeNumber(const JSONValue& value, const QString& path)
{
    // 3.0 passes and 3.5 does not. NaN fails because it differs from itself, and infinity, which
    // equals its own truncation, is caught by the size limit. Negative whole numbers are accepted.
    const std::optional<double> number = value.asNumber();
    // 2^53 keeps every accepted number exact and the conversion defined.
    if (!number || std::trunc(*number) != *number || std::fabs(*number) > 9007199254740992.0)
        fail(DecodingError::Kind::typeMismatch, path, QStringLiteral("Expected a whole number."));
    return static_cast<std::int64_t>(*number);
}

std::optional<QString> optionalText(const JSONObject& object, const char* key)
{
    const JSONValue* value = object.find(QString::fromLatin1(key));
    // A missing key and an explicit null both mean none, but any other type is an error rather
    // than being ignored.
    if (!value || value->isNull())
        return std::nullopt;
    if (!value->isString())
        fail(DecodingError::Kind::typeMismatch, QString::fromLatin1(key), QStringLiteral("Expected a text."));
    return *value->asString();
}

} // namespace

QString summaryText(const QString& text)
{
    QString out = text;
    // Each control character becomes one space, so a line break in a title cannot split its list
    // entry in "README.md". Only the summary is changed this way; the JSON keeps the text as it
    // was.
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return out;
}

MiroBackupRecord MiroBackupRecord::pendingRecord(const MiroBoardSummary& board, std::optional<QString> path)
{
    // Only board and path are filled in; status, counts and error keep the struct's defaults.
    MiroBackupRecord record;
    record.board = board;
    record.path = std::move(path);
    return record;
}

QString MiroBackupRecord::readmeLine() const
{
    QString line = QStringLiteral("- **") + summaryText(board.title) + QStringLiteral("**: ") + rawValue(status);
    // Each part brings its own leading comma, so parts can be left out freely: 12 items and 2
    // missing images add ", 12 items, 2 images missing", and zero counts add nothing.
    const auto part = [&line](const QString& text) { line += QStringLiteral(", ") + text; };
    if (itemCount > 0)
        part(QString::number(itemCount) + QStringLiteral(" items"));
    if (!missingImages.empty())
        part(QString::number(missingImages.size()) + QStringLiteral(" images missing"));
    // For an ISO date the first ten characters are the day: "2026-12-19T05:30:00Z" shows as
    // "2026-12-19".
    if (board.lastModifiedAt)
        part(QStringLiteral("modified ") + summaryText(board.lastModifiedAt->left(10)));
    if (board.ownerName)
        part(QStringLiteral("owner ") + summaryText(*board.ownerName));
    if (error)
        part(summaryText(*error));
    if (path)
        part(QLatin1Char('`') + summaryText(*path) + QLatin1Char('`'));
    return line;
}

JSONValue MiroBackupRecord::toJSON() const
{
    JSONObject object;
    object.set(QStringLiteral("board"), board.toJSON());
    object.set(QStringLiteral("status"), rawValue(status));
    if (path)
        object.set(QStringLiteral("path"), *path);
    // JSON numbers are doubles here, exact up to 2^53, the same limit wholeNumber sets when
    // reading.
    object.set(QStringLiteral("itemCount"), static_cast<double>(itemCount));
    std::vector<JSONObject::Member> counts;
    counts.reserve(countsByKind.size());
    for (const auto& [kind, count] : countsByKind)
        counts.emplace_back(kind, static_cast<double>(count));
    // Written even when there are no counts, because fromJSON refuses a record without this key;
    // the same holds for "missingImages".
    object.set(QStringLiteral("countsByKind"), JSONObject(std::move(counts)));
    std::vector<JSONValue> missing(missingImages.begin(), missingImages.end());
    object.set(QStringLiteral("missingImages"), JSONArray(std::move(missing)));
    if (error)
        object.set(QStringLiteral("error"), *error);
    return object;
}

MiroBackupRecord MiroBackupRecord::fromJSON(const JSONValue& value)
{
    const JSONObject* object = value.asObject();
    if (!object)
        fail(DecodingError::Kind::typeMismatch, QString(), QStringLiteral("Expected an object."));
    MiroBackupRecord record;
    try {
        record.board = MiroBoardSummary::fromJSON(requiredMember(*object, "board"));
    } catch (const DecodingError& e) {
        // Puts "board." before the path, so that the error can be placed within the whole record.
        fail(e.kind(), QStringLiteral("board.") + e.path(), e.message());
    }
    const QString* status = requiredMember(*object, "status").asString();
    // A status that is not a text becomes none here and is refused together with unknown names.
    const std::optional<MiroBackupStatus> decoded = status ? miroBackupStatus(*status) : std::nullopt;
    if (!decoded)
        fail(DecodingError::Kind::dataCorrupted, QStringLiteral("status"), QStringLiteral("Unknown status."));
    record.status = *decoded;
    record.path = optionalText(*object, "path");
    record.error = optionalText(*object, "error");
    record.itemCount = wholeNumber(requiredMember(*object, "itemCount"), QStringLiteral("itemCount"));
    const JSONObject* counts = requiredMember(*object, "countsByKind").asObject();
    if (!counts)
        fail(DecodingError::Kind::typeMismatch, QStringLiteral("countsByKind"), QStringLiteral("Expected an object."));
    // Kind names are taken as they come, with no check against known kinds; only the counts are
    // checked, and a bad one is reported with its kind in the path.
    for (const auto& [kind, count] : *counts)
        record.countsByKind[kind] = wholeNumber(count, QStringLiteral("countsByKind.") + kind);
    const JSONArray* missing = requiredMember(*object, "missingImages").asArray();
    if (!missing)
        fail(DecodingError::Kind::typeMismatch, QStringLiteral("missingImages"), QStringLiteral("Expected an array."));
    // Ids keep their order and repeats; a single entry that is not a text refuses the whole
    // record.
    for (const JSONValue& id : *missing) {
        if (!id.isString())
            fail(DecodingError::Kind::typeMismatch, QStringLiteral("missingImages"),
                 QStringLiteral("Expected a text."));
        record.missingImages.push_back(*id.asString());
    }
    return record;
}

} // namespace zuvo
