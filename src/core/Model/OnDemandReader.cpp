/*
 * Holds the groundwork for reading JSON with simdjson's on-demand parser: opening a document,
 * checking that nothing follows its value, turning strings into QString and reporting errors. The
 * document indexes its own copy of the text first, and values are parsed only as they are visited,
 * so syntax errors can surface late. They pass through failSyntax, wrong types through failType,
 * and both end in fail, which throws a DecodingError with the path. The reader keeps a small cache
 * of converted strings, so repeated keys and short values need not be converted again.
 */
#include "core/Model/OnDemandReader.h"

#include <cstring>

namespace zuvo::json {

namespace {

// A power of two lets text() pick a slot by masking the hash with 1023 instead of dividing.
constexpr std::size_t kCacheSlots = 1024; // a power of two
constexpr std::size_t kCachedLength = 24; // longer strings are rarely repeated

// Unsigned arithmetic wraps on overflow, which is well defined and wanted here. The bytes are read
// as unsigned char, so those above 0x7F are not sign-extended before the XOR.
std::size_t hashBytes(std::string_view s)
{
    std::size_t h = 1469598103934665603ULL;
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ULL;
    return h;
}

QString syntaxMessage(simdjson::error_code error)
{
    switch (error) {
    case simdjson::NUMBER_ERROR:
        return QStringLiteral("The number is malformed or lies outside the range of a double.");
    case simdjson::STRING_ERROR:
        return QStringLiteral("The string holds an invalid escape sequence.");
    case simdjson::UNESCAPED_CHARS:
        return QStringLiteral("A string holds an unescaped control character.");
    case simdjson::UNCLOSED_STRING:
        return QStringLiteral("A string is not closed.");
    case simdjson::UTF8_ERROR:
        return QStringLiteral("The text is not valid UTF-8.");
    case simdjson::EMPTY:
        return QStringLiteral("The text holds no JSON value.");
    case simdjson::T_ATOM_ERROR:
    case simdjson::F_ATOM_ERROR:
    case simdjson::N_ATOM_ERROR:
        return QStringLiteral("The text holds an unknown literal.");
    case simdjson::TRAILING_CONTENT:
        return QStringLiteral("The text goes on after the JSON value.");
    case simdjson::DEPTH_ERROR:
        // The limit quoted is the one JSONWriter enforces when writing.
        return QStringLiteral("The value is nested deeper than %1 levels.").arg(kMaxJSONDepth);
    case simdjson::TAPE_ERROR:
        return QStringLiteral("The text is not valid JSON: a comma, colon, bracket or brace is missing or misplaced.");
    case simdjson::INCOMPLETE_ARRAY_OR_OBJECT:
        return QStringLiteral("The text is not valid JSON: an array or object is not closed properly.");
    case simdjson::CAPACITY:
    case simdjson::MEMALLOC:
        return QStringLiteral("The text is too large to be read.");
    default:
        // Codes without wording of their own carry simdjson's message, so the cause is not lost.
        return QStringLiteral("The text is not valid JSON (%1).").arg(QString::fromUtf8(simdjson::error_message(error)));
    }
}

} // namespace

// Does not return. The path is turned into text here, on failure only.
void fail(DecodingError::Kind kind, const JSONPath& path, QString message)
{
    throw DecodingError(kind, path.text(), std::move(message));
}

void failSyntax(simdjson::error_code error, const JSONPath& path)
{
    fail(DecodingError::Kind::dataCorrupted, path, syntaxMessage(error));
}

QString typeName(od::json_type type)
{
    switch (type) {
    case od::json_type::array:
        return QStringLiteral("an array");
    case od::json_type::object:
        return QStringLiteral("an object");
    case od::json_type::number:
        return QStringLiteral("a number");
    case od::json_type::string:
        return QStringLiteral("a string");
    case od::json_type::boolean:
        return QStringLiteral("a bool");
    case od::json_type::null:
        return QStringLiteral("null");
    }
    return QStringLiteral("an unknown value");
}

// The expected type is read as Latin-1 and should carry its article, as typeName does: "Expected a
// string but found null instead."
void failType(od::json_type found, const char* expected, const JSONPath& path)
{
    fail(DecodingError::Kind::typeMismatch, path,
         QStringLiteral("Expected %1 but found %2 instead.").arg(QLatin1String(expected), typeName(found)));
}

// MARK: OnDemandDocument

namespace {

// simdjson 3.0 misreads a top-level null that is followed by whitespace; trailing
// whitespace means nothing in JSON, so it is left out of the copy.
std::size_t lengthWithoutTrailingSpace(QByteArrayView bytes)
{
    qsizetype n = bytes.size();
    while (n > 0) {
        const char c = bytes[n - 1];
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            break;
        --n;
    }
    return static_cast<std::size_t>(n);
}

} // namespace

OnDemandDocument::OnDemandDocument(QByteArrayView bytes)
    : text_(bytes.data(), lengthWithoutTrailingSpace(bytes))
{
    // This step indexes the text and finds faults such as bad UTF-8 or an unclosed string. Since
    // no value has been entered yet, the path is empty.
    if (auto e = parser_.iterate(text_).get(document_))
        failSyntax(e, JSONPath());
}

// Call it once the top-level value has been read to its end; before that, the rest of the value
// itself would be reported as trailing content.
void OnDemandDocument::expectEnd()
{
    // At the end of the text simdjson has no location left to give.
    const char* location = nullptr;
    if (document_.current_location().get(location) == simdjson::OUT_OF_BOUNDS)
        return;
    failSyntax(simdjson::TRAILING_CONTENT, JSONPath());
}

// MARK: OnDemandReader

OnDemandReader::OnDemandReader()
    : cache_(kCacheSlots)
{
}

// Looks up strings of up to 24 bytes, counted in UTF-8, in a cache with one possible slot for each
// hash. On a collision the newer string replaces the older, so the cache never grows and a miss
// costs one conversion.
QString OnDemandReader::text(std::string_view utf8)
{
    const auto convert = [](std::string_view s) {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    };
    if (utf8.size() > kCachedLength)
        return convert(utf8);
    CachedText& slot = cache_[hashBytes(utf8) & (kCacheSlots - 1)];
    // The null check tells an unused slot from a cached empty string, as both have size 0. The
    // bytes are compared because different strings can share a slot.
    if (slot.utf8.data() && slot.utf8.size() == utf8.size()
        && std::memcmp(slot.utf8.data(), utf8.data(), utf8.size()) == 0)
        return slot.text;
    // The views point into the document's string buffer, alive as long as the reader's document.
    slot.utf8 = utf8;
    slot.text = convert(utf8);
    return slot.text;
}

} // namespace zuvo::json
