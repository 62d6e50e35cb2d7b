/*
 * Decodes the metadata in two stages: parseJSON builds a value tree, then the wanted members are
 * looked up by key and copied into the result. The two member readers differ in how they treat
 * absence: one throws, the other gives an empty optional. Members are read in a fixed order, so
 * when several are bad the error names the first of them, contentId before title.
 */
#include "core/Import/Capture/CaptureMeta.h"

#include "core/Model/JSON/CodingError.h"
#include "core/Model/JSON/JSONReader.h"

namespace zuvo {

namespace {

DecodingError missing(const QString& key)
{
    return DecodingError(DecodingError::Kind::keyNotFound, key, QStringLiteral("meta.json has no \"%1\"").arg(key));
}

DecodingError wrongType(const QString& key, const char* expected)
{
    return DecodingError(DecodingError::Kind::typeMismatch, key,
                         QStringLiteral("\"%1\" in meta.json is not %2").arg(key, QLatin1String(expected)));
}

QString requiredString(const JSONObject& meta, const QString& key)
{
    const JSONValue* value = meta.find(key);
    // Null is reported as a missing key, not as a wrong type.
    if (!value || value->isNull())
        throw missing(key);
    if (!value->isString())
        throw wrongType(key, "a string");
    return *value->asString();
}

std::optional<QString> optionalString(const JSONObject& meta, const QString& key)
{
    const JSONValue* value = meta.find(key);
    if (!value || value->isNull())
        return std::nullopt;
    if (!value->isString())
        throw wrongType(key, "a string or null");
    return *value->asString();
}

} // namespace

CaptureMeta CaptureMeta::decode(QByteArrayView json)
{
    const JSONValue value = parseJSON(json);
    const JSONObject* meta = value.asObject();
    // No single key is at fault when the top level is, say, an array, so the error carries an
    // empty one.
    if (!meta)
        throw DecodingError(DecodingError::Kind::typeMismatch, {},
                            QStringLiteral("meta.json does not hold a JSON object"));
    CaptureMeta result;
    result.contentId = requiredString(*meta, QStringLiteral("contentId"));
    result.title = requiredString(*meta, QStringLiteral("title"));
    result.team = optionalString(*meta, QStringLiteral("team"));
    result.parentId = optionalString(*meta, QStringLiteral("parentId"));
    result.createdAt = optionalString(*meta, QStringLiteral("createdAt"));
    result.lastModifiedAt = optionalString(*meta, QStringLiteral("lastModifiedAt"));
    return result;
}

} // namespace zuvo
