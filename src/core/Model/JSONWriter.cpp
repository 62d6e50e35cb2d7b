/*
 * Appends JSON text to a string the caller owns, either driven call by call for fixed shapes or by
 * recursion through value(), object() and array(). Both routes share one stack, empty_: its size
 * gives the indentation and its top decides whether a comma is due. Inside an object key() must
 * come before a member's value, inside an array element() before an item, because the value
 * writers add no separators. A failure throws midway and leaves the text written so far in the
 * string.
 */
#include "core/Model/JSONWriter.h"

#include "core/Model/JSONReader.h"

#include <charconv>
#include <cmath>

namespace zuvo {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void appendEscapedASCII(std::string& out, char16_t c)
{
    switch (c) {
    case u'"':
        out += "\\\"";
        return;
    case u'\\':
        out += "\\\\";
        return;
    case u'/':
        out += "\\/";
        return;
    case u'\b':
        out += "\\b";
        return;
    case u'\f':
        out += "\\f";
        return;
    case u'\n':
        out += "\\n";
        return;
    case u'\r':
        out += "\\r";
        return;
    case u'\t':
        out += "\\t";
        return;
    default:
        break;
    }
    if (c < 0x20) {
        const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out.append(escape, sizeof escape);
        return;
    }
    out += static_cast<char>(c);
}

// Must cover what appendEscapedASCII rewrites, because appendQuoted copies an ASCII unit unchanged
// when this returns false.
bool needsEscape(char16_t c) { return c < 0x20 || c == u'"' || c == u'\\' || c == u'/'; }

// Needs a code point of 0x80 or more, as there is no one-byte branch; appendQuoted handles ASCII
// before calling. U+00E9 gives the bytes C3 A9.
void appendUTF8(std::string& out, char32_t cp)
{
    if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void appendQuoted(std::string& out, const QString& s)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(s.utf16());
    const qsizetype n = s.size();
    out += '"';
    qsizetype i = 0;
    while (i < n) {
        // Runs of plain ASCII are copied at once.
        qsizetype run = i;
        while (run < n && p[run] < 0x80 && !needsEscape(p[run]))
            ++run;
        if (run > i) {
            const std::size_t start = out.size();
            out.resize(start + static_cast<std::size_t>(run - i));
            for (qsizetype k = i; k < run; ++k)
                out[start + static_cast<std::size_t>(k - i)] = static_cast<char>(p[k]);
            i = run;
            continue;
        }
        // A unit that gets here needs an escape or is not ASCII, or the run above would have taken
        // it.
        const char16_t c = p[i++];
        if (c < 0x80) {
            appendEscapedASCII(out, c);
        } else if (c >= 0xD800 && c <= 0xDBFF && i < n && p[i] >= 0xDC00 && p[i] <= 0xDFFF) {
            // Each half of the pair carries ten bits above 0x10000: D83D DE00 gives 0x10000 +
            // (0x3D << 10) + 0x200 = 0x1F600.
            const char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(p[i]) - 0xDC00);
            // The low half is used up as well; left in place it would be read next as a lone
            // surrogate and add a replacement character.
            ++i;
            appendUTF8(out, cp);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            appendUTF8(out, 0xFFFD); // a lone surrogate has no UTF-8 form
        } else {
            appendUTF8(out, c);
        }
    }
    out += '"';
}

} // namespace

// The indentation follows the number of open containers, so callers must push or pop empty_ before
// calling: with two open, the line starts with four spaces.
void JSONWriter::nextLine()
{
    out_ += '\n';
    out_.append(empty_.size() * 2, ' ');
}

// The depth is checked before anything is written or pushed, so a container that is refused leaves
// no bracket behind. Exactly kMaxJSONDepth open containers are allowed.
void JSONWriter::open(char bracket, const JSONPath& path)
{
    if (empty_.size() >= static_cast<std::size_t>(kMaxJSONDepth))
        throw EncodingError(path.text(),
                            QStringLiteral("The value is nested deeper than %1 levels.").arg(kMaxJSONDepth));
    out_ += bracket;
    empty_.push_back(true);
}

void JSONWriter::close(char bracket)
{
    const bool wasEmpty = empty_.back();
    // Popped before the line break, so that the bracket lines up with the line that opened the
    // container. An empty container gets no break and stays as [] or {}.
    empty_.pop_back();
    if (!wasEmpty)
        nextLine();
    out_ += bracket;
}

void JSONWriter::beginObject() { open('{', JSONPath()); }
void JSONWriter::endObject() { close('}'); }
void JSONWriter::beginArray() { open('[', JSONPath()); }
void JSONWriter::endArray() { close(']'); }

// Needs an open container, since it reads the top of empty_. The first call writes no comma and
// clears the flag; later calls put the comma at the end of the previous line.
void JSONWriter::element()
{
    if (!empty_.back())
        out_ += ',';
    empty_.back() = false;
    nextLine();
}

// The key is copied without escaping, so it must hold no quote, backslash, slash or control
// character. Other keys go through the QString overload.
void JSONWriter::key(std::string_view asciiKey)
{
    element();
    out_ += '"';
    out_ += asciiKey;
    out_ += "\" : ";
}

void JSONWriter::key(const QString& key)
{
    element();
    appendQuoted(out_, key);
    out_ += " : ";
}

void JSONWriter::string(const QString& s) { appendQuoted(out_, s); }

void JSONWriter::number(double d, const JSONPath& path)
{
    if (!std::isfinite(d))
        throw EncodingError(path.text(), std::isnan(d)
                                             ? QStringLiteral("The number is not a number (NaN).")
                                             : QStringLiteral("The number is infinite."));
    // Shortest form that reads back to the same double; whole values have no fraction.
    char buffer[32];
    // The longest results, such as -1.7976931348623157e+308, take 24 characters and fit. The form
    // is whichever is shorter, so 100000 is written as 1e+05. No terminating null is written;
    // result.ptr marks the end.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    out_.append(buffer, result.ptr);
}

void JSONWriter::integer(std::int64_t i)
{
    // The longest value, the lowest 64-bit integer, takes 20 characters with its sign.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, i);
    out_.append(buffer, result.ptr);
}

void JSONWriter::boolean(bool b) { out_ += b ? "true" : "false"; }
void JSONWriter::null() { out_ += "null"; }

void JSONWriter::object(const JSONObject& o, const JSONPath& path)
{
    open('{', path);
    for (const auto& [name, member] : o) {
        key(name);
        // The member's path links to this one, so an error deep inside can name the whole way
        // down.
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
        value(v, JSONPath::index(&path, i++));
    }
    close(']');
}

// The kind is checked before the matching accessor is dereferenced; the two must stay paired.
// Arrays and objects recurse from here, and open() bounds that recursion.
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

// The text is built in a local string, so when an EncodingError is thrown the caller gets no
// partial result.
QByteArray encodeJSON(const JSONValue& value)
{
    std::string out;
    JSONWriter writer(out);
    writer.value(value, JSONPath());
    out += '\n';
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

} // namespace zuvo
