/*
 * Appends JSON text to one growing buffer and returns it at the end. Each write asks for room,
 * fills it through a raw pointer and commits the new end; the size of the buffer is its capacity,
 * while used_ is the length of the text. A stack of flags, one per open container, drives commas,
 * line breaks, indentation and the nesting limit. Free-form values recurse through the same calls
 * that fixed shapes use, so both come out in the same layout.
 */
#include "core/Model/JSON/JSONWriter.h"

#include "core/Model/JSON/JSONReader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>

namespace zuvo {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// The two-character escape of an ASCII character, or none when it needs a hex escape.
const char* shortEscape(char16_t c)
{
    switch (c) {
    case u'"':
        return "\\\"";
    case u'\\':
        return "\\\\";
    case u'/':
        return "\\/";
    case u'\b':
        return "\\b";
    case u'\f':
        return "\\f";
    case u'\n':
        return "\\n";
    case u'\r':
        return "\\r";
    case u'\t':
        return "\\t";
    default:
        return nullptr;
    }
}

// Control characters, quotes and backslashes must be escaped by the JSON grammar; the slash is
// this format's own choice. DEL (0x7F) goes out as it is.
bool needsEscape(char16_t c) { return c < 0x20 || c == u'"' || c == u'\\' || c == u'/'; }

// Has no one-byte form, so the caller must handle ASCII itself. U+2026 takes the middle branch and
// becomes E2 80 A6.
char* putUTF8(char* out, char32_t cp)
{
    if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

} // namespace

JSONWriter::JSONWriter(std::size_t expectedSize)
{
    buffer_.resize(static_cast<qsizetype>(std::max<std::size_t>(expectedSize, 64)));
    data_ = buffer_.data();
}

QByteArray JSONWriter::finish()
{
    // The line feed has to go in before the resize, which cuts the buffer to the bytes in use.
    put('\n');
    buffer_.resize(static_cast<qsizetype>(used_)); // shrinking keeps the storage
    data_ = nullptr;
    used_ = 0;
    return std::move(buffer_);
}

// Growing may move the buffer, so a pointer from an earlier call is invalid after the next one.
// Nothing counts as written until used_ is advanced.
char* JSONWriter::room(std::size_t n)
{
    const auto size = static_cast<std::size_t>(buffer_.size());
    if (used_ + n > size) {
        // At least doubling keeps the number of copies low: with 250 of 256 bytes used, a request
        // for 10 grows the buffer to 512.
        buffer_.resize(static_cast<qsizetype>(std::max(size * 2, used_ + n)));
        data_ = buffer_.data();
    }
    return data_ + used_;
}

void JSONWriter::put(std::string_view s)
{
    char* out = room(s.size());
    std::memcpy(out, s.data(), s.size());
    used_ += s.size();
}

// Reserves the worst case once, so the loop writes without further checks, and commits only what
// it really used.
void JSONWriter::putQuoted(const QString& s)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(s.constData());
    const qsizetype n = s.size();
    // At most six bytes per UTF-16 unit ("\u001f"), plus the quotes.
    char* out = room(static_cast<std::size_t>(n) * 6 + 2);
    *out++ = '"';
    for (qsizetype i = 0; i < n;) {
        const char16_t c = p[i++];
        if (c < 0x80) {
            if (!needsEscape(c)) {
                *out++ = static_cast<char>(c);
            } else if (const char* pair = shortEscape(c)) {
                *out++ = pair[0];
                *out++ = pair[1];
            } else {
                const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                std::memcpy(out, escape, sizeof escape);
                out += sizeof escape;
            }
        } else if (c >= 0xD800 && c <= 0xDBFF && i < n && p[i] >= 0xDC00 && p[i] <= 0xDFFF) {
            // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            const char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(p[i]) - 0xDC00);
            ++i;
            out = putUTF8(out, cp);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            out = putUTF8(out, 0xFFFD); // a lone surrogate has no UTF-8 form
        } else {
            // A surrogate must not reach this branch, since encoding one would make the output
            // invalid UTF-8.
            out = putUTF8(out, c);
        }
    }
    *out++ = '"';
    commit(out);
}

void JSONWriter::nextLine()
{
    // Two spaces for each container open at this moment, so callers push or pop before they ask
    // for the line.
    const std::size_t indent = empty_.size() * 2;
    char* out = room(indent + 1);
    *out++ = '\n';
    std::memset(out, ' ', indent);
    commit(out + indent);
}

void JSONWriter::open(char bracket, const JSONPath& path)
{
    // Checked before anything is written: 512 containers may be open, and the next one throws.
    // This also bounds the recursion of value().
    if (empty_.size() >= static_cast<std::size_t>(kMaxJSONDepth))
        throw EncodingError(path.text(),
                            QStringLiteral("The value is nested deeper than %1 levels.").arg(kMaxJSONDepth));
    put(bracket);
    empty_.push_back(true);
}

void JSONWriter::close(char bracket)
{
    // The flag is popped before the line break, so the bracket lines up with the line that opened
    // it. An empty container gets no break and reads "{}" or "[]".
    const bool wasEmpty = empty_.back();
    empty_.pop_back();
    if (!wasEmpty)
        nextLine();
    put(bracket);
}

// No path is known for containers of a fixed shape, so a nesting error here names the top level.
void JSONWriter::beginObject() { open('{', JSONPath()); }
void JSONWriter::endObject() { close('}'); }
void JSONWriter::beginArray() { open('[', JSONPath()); }
void JSONWriter::endArray() { close(']'); }

void JSONWriter::element()
{
    // The comma is written ahead of each item but the first, so none is left dangling before the
    // closing bracket. A container must be open, since the flag is read without a check.
    if (!empty_.back())
        put(',');
    empty_.back() = false;
    nextLine();
}

// The key is copied without escaping, so it must hold nothing that needs an escape; the QString
// overload takes any text.
void JSONWriter::key(std::string_view asciiKey)
{
    element();
    put('"');
    put(asciiKey);
    put("\" : ");
}

void JSONWriter::key(const QString& key)
{
    element();
    putQuoted(key);
    put(" : ");
}

void JSONWriter::string(const QString& s) { putQuoted(s); }

void JSONWriter::number(double d, const JSONPath& path)
{
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(d))
        throw EncodingError(path.text(), std::isnan(d) ? QStringLiteral("The number is not a number (NaN).")
                                                       : QStringLiteral("The number is infinite."));
    // Whole values below 2^53 in magnitude (every one exact) as plain digits,
    // 1000000 rather than 1e+06; anything else in the shortest form that reads
    // back to the same double. -0 keeps its sign through the second branch.
    char* out = room(32);
    if (std::fabs(d) < 0x1p53 && d == std::trunc(d) && !(d == 0 && std::signbit(d)))
        commit(std::to_chars(out, out + 32, static_cast<std::int64_t>(d)).ptr);
    else
        commit(std::to_chars(out, out + 32, d).ptr);
}

void JSONWriter::integer(std::int64_t i)
{
    // The longest value, -9223372036854775808, takes 20 characters.
    char* out = room(24);
    commit(std::to_chars(out, out + 24, i).ptr);
}

void JSONWriter::boolean(bool b) { put(b ? "true" : "false"); }
void JSONWriter::null() { put("null"); }

void JSONWriter::object(const JSONObject& o, const JSONPath& path)
{
    open('{', path);
    for (const auto& [name, member] : o) {
        key(name);
        // The path node points at both `path` and `name`, which stay alive for the length of this
        // call.
        value(member, JSONPath::key(&path, name));
    }
    close('}');
}

void JSONWriter::array(const JSONArray& a, const JSONPath& path)
{
    open('[', path);
    std::size_t i = 0;
    for (const JSONValue& v : a) {
        element();
        // The index counts from zero and serves only the path of an error.
        value(v, JSONPath::index(&path, i++));
    }
    close(']');
}

// Scalars are written in place, while containers come back here for each member. Only numbers and
// containers need the path, as strings, bools and null cannot fail.
void JSONWriter::value(const JSONValue& v, const JSONPath& path)
{
    switch (v.kind()) {
    case JSONValue::Kind::Null:
        null();
        return;
    case JSONValue::Kind::Bool:
        boolean(*v.asBool());
        return;
    case JSONValue::Kind::Number:
        number(*v.asNumber(), path);
        return;
    case JSONValue::Kind::String:
        string(*v.asString());
        return;
    case JSONValue::Kind::Array:
        array(*v.asArray(), path);
        return;
    case JSONValue::Kind::Object:
        object(*v.asObject(), path);
        return;
    }
}

QByteArray encodeJSON(const JSONValue& value)
{
    JSONWriter writer;
    writer.value(value, JSONPath());
    return writer.finish();
}

} // namespace zuvo
