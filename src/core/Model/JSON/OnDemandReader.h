#pragma once
// Reading JSON text with simdjson's On-Demand API. Every value is visited once, in
// document order, so each fault is reported with the path that leads to it, and
// nesting is limited by our own count (kMaxJSONDepth) before any recursion. Shared
// by parseJSON and the board decoder, which reads its fixed fields straight from
// the document and builds JSONValues only for free-form data.
//
// On-Demand rather than the DOM: the DOM rejects integers beyond 64 bits (valid
// JSON numbers that fit a double) and reports faults without a location.
#include "core/Model/JSON/CheckedInteger.h"
#include "core/Model/JSON/CodingError.h"
#include "core/Model/JSON/JSONNumberText.h"
#include "core/Model/JSON/JSONPath.h"
#include "core/Model/JSON/JSONReader.h"
#include "core/Model/JSONValue.h"

#include <QByteArrayView>
#include <QString>

#include <simdjson.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace zuvo::json {

namespace od = simdjson::ondemand;

[[noreturn]] void fail(DecodingError::Kind kind, const JSONPath& path, QString message);
// A fault simdjson found while reading the value at `path`.
[[noreturn]] void failSyntax(simdjson::error_code error, const JSONPath& path);
// "a string", "an object", ... for messages.
QString typeName(od::json_type type);
[[noreturn]] void failType(od::json_type found, const char* expected, const JSONPath& path);

// A padded copy of the text, its parser and the document over them. The strings
// the document hands out stay valid for the life of this object.
//
// The parser and the padded copy are kept per thread between documents of up to
// kKeptTextSize bytes, so that reading a board again neither allocates nor
// touches fresh memory; larger ones are released once read.
//
// An array whose spare room past its end holds the parser's padding, zeroed
// (as readWholeFile leaves it), is read in place where it holds an object or
// an array: a file of hundreds of megabytes is not copied again. It must
// outlive the document.
class OnDemandDocument {
public:
    static constexpr std::size_t kKeptTextSize = std::size_t(16) << 20;

    explicit OnDemandDocument(QByteArrayView bytes); // throws DecodingError
    explicit OnDemandDocument(const QByteArray& bytes);
    // Whether `bytes` would be read in place.
    static bool readsInPlace(const QByteArray& bytes);
    ~OnDemandDocument();
    OnDemandDocument(const OnDemandDocument&) = delete;
    OnDemandDocument& operator=(const OnDemandDocument&) = delete;

    od::document& root() { return document_; }
    // Fails unless the whole text has been read.
    void expectEnd();
    // Whether a token of the text runs to its end (trailing white space aside).
    bool endsWith(std::string_view token) const;

    struct Workspace;

private:
    // Parses `bytes`, in place or from the padded copy.
    void open(QByteArrayView bytes, bool inPlace);
    void release() noexcept;

    std::unique_ptr<Workspace> own_; // when the thread's workspace is in use
    Workspace* workspace_ = nullptr;
    std::size_t length_ = 0;
    const char* text_ = nullptr; // what is parsed: the copy or the bytes
    od::document document_;
};

class OnDemandReader {
public:
    // The length of the text sizes the cache of short strings. With
    // `cacheObjects`, small free-form objects are looked up before they are
    // read (worth it where they repeat, as in the widget data of a board).
    explicit OnDemandReader(std::size_t textLength, bool cacheObjects = false);

    // Text of a decoded string. Short strings (keys, kinds, style values) repeat
    // across a board; they are converted once and then shared.
    QString text(std::string_view utf8);

    // The kind of the value; a malformed value fails.
    template <class V> od::json_type type(V& v, const JSONPath& path)
    {
        od::json_type t;
        if (auto e = v.type().get(t))
            failSyntax(e, path);
        return t;
    }

    // The document's one value, all of the text: a value after it, or a lone
    // literal with more letters or digits than its own, fails.
    JSONValue rootValue(OnDemandDocument& document);

    // A JSONValue of any shape. `depth` counts the arrays and objects around `v`.
    template <class V> JSONValue value(V& v, const JSONPath& path, int depth);
    // Reads and checks a value without keeping it (members of unknown keys).
    template <class V> void skip(V& v, const JSONPath& path, int depth);

    // Typed reads of required members: null fails as a missing value, any other
    // kind as a type mismatch.
    template <class V> od::object object(V& v, const JSONPath& path, int depth);
    template <class V> od::array array(V& v, const JSONPath& path, int depth);
    template <class V> QString string(V& v, const JSONPath& path);
    // The same as UTF-8, unescaped; valid while the document is.
    template <class V> std::string_view utf8String(V& v, const JSONPath& path);
    template <class V> double number(V& v, const JSONPath& path);
    // A whole number that fits a signed 64-bit integer, read exactly.
    template <class V> std::int64_t integer(V& v, const JSONPath& path);

    // Free-form containers (styles, waypoints): the kind is required.
    template <class V> JSONObject objectValue(V& v, const JSONPath& path, int depth)
    {
        od::object o = object(v, path, depth);
        return members(o, path, depth + 1);
    }
    // The same for small objects that often repeat word for word (item styles,
    // the authors of widget data): a text read before gives back the object
    // built then, sharing its storage. Free-form objects down to
    // kCachedObjectDepth are read this way.
    static constexpr int kCachedObjectDepth = 4;
    template <class V> JSONObject repeatedObjectValue(V& v, const JSONPath& path, int depth)
    {
        od::object o = object(v, path, depth);
        return repeatedMembers(o, path, depth + 1);
    }
    template <class V> JSONArray arrayValue(V& v, const JSONPath& path, int depth)
    {
        od::array a = array(v, path, depth);
        return elements(a, path, depth + 1);
    }

    // Optional members: null gives none.
    template <class V> std::optional<QString> optionalString(V& v, const JSONPath& path)
    {
        if (isNull(v, path))
            return std::nullopt;
        return string(v, path);
    }
    template <class V> std::optional<double> optionalNumber(V& v, const JSONPath& path)
    {
        if (isNull(v, path))
            return std::nullopt;
        return number(v, path);
    }
    template <class V> std::optional<std::int64_t> optionalInteger(V& v, const JSONPath& path)
    {
        if (isNull(v, path))
            return std::nullopt;
        return integer(v, path);
    }
    template <class V> bool isNull(V& v, const JSONPath& path) { return type(v, path) == od::json_type::null; }

    // Calls f(key, value, path) for every member in document order.
    template <class F> void forEachMember(od::object& object, const JSONPath& path, F&& f);
    // Calls f(value, path) for every element in order.
    template <class F> void forEachElement(od::array& array, const JSONPath& path, F&& f);

private:
    JSONObject members(od::object& o, const JSONPath& path, int depth);
    JSONObject repeatedMembers(od::object& o, const JSONPath& path, int depth);
    JSONArray elements(od::array& a, const JSONPath& path, int depth);
    template <class V> JSONValue scalar(V& v, od::json_type t, const JSONPath& path);
    static void checkDepth(int depth, const JSONPath& path);

    // A recently converted short string, its bytes kept in the slot itself.
    struct CachedText {
        static constexpr std::size_t kCapacity = 24;
        unsigned char length = 0;
        bool used = false;
        char bytes[kCapacity];
        QString text;
    };
    std::vector<CachedText> cache_;
    bool cachesObjects_ = false;
    // Recently built small objects by their text (views into the document).
    struct CachedObject {
        std::string_view text;
        int depth = -1;
        JSONObject object;
    };
    std::vector<CachedObject> objects_;
    // Members and elements gathered per nesting level, reused across containers
    // so that each finished container allocates its storage once.
    std::vector<std::vector<JSONObject::Member>> memberScratch_;
    std::vector<std::vector<JSONValue>> elementScratch_;
};

// ---- Template members

inline void OnDemandReader::checkDepth(int depth, const JSONPath& path)
{
    if (depth > kMaxJSONDepth)
        fail(DecodingError::Kind::dataCorrupted, path,
             QStringLiteral("The value is nested deeper than %1 levels.").arg(kMaxJSONDepth));
}

// The content of a string token without escapes, straight from the document
// text (already checked for UTF-8 and control characters); none when the string
// must be unescaped or the token is no plain string.
inline std::optional<std::string_view> plainStringContent(std::string_view token)
{
    while (!token.empty()
           && (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' || token.back() == '\t'))
        token.remove_suffix(1);
    if (token.size() < 2 || token.front() != '"' || token.back() != '"')
        return std::nullopt;
    const std::string_view content = token.substr(1, token.size() - 2);
    if (content.find('\\') != std::string_view::npos)
        return std::nullopt;
    return content;
}

template <class F> void OnDemandReader::forEachMember(od::object& object, const JSONPath& path, F&& f)
{
    for (auto&& result : object) {
        if (auto e = result.error())
            failSyntax(e, path);
        // The field is used in place: simdjson hands it out only as a const
        // reference to the result, which this loop owns.
        od::field& field = const_cast<od::field&>(result.value_unsafe());
        // Keys without escapes are read in place; the text is padded and its
        // strings are known to be closed, so the scan stops inside it.
        const char* const start = field.key().raw();
        const char* end = start;
        while (*end != '"' && *end != '\\')
            ++end;
        std::string_view key(start, static_cast<std::size_t>(end - start));
        if (*end == '\\') {
            if (auto e = field.unescaped_key().get(key))
                failSyntax(e, path);
        }
        const JSONPath memberPath = JSONPath::key(&path, key);
        f(key, field.value(), memberPath);
    }
}

template <class F> void OnDemandReader::forEachElement(od::array& array, const JSONPath& path, F&& f)
{
    std::size_t i = 0;
    for (auto&& result : array) {
        const JSONPath elementPath = JSONPath::index(&path, i++);
        if (auto e = result.error())
            failSyntax(e, elementPath);
        od::value& element = const_cast<od::value&>(result.value_unsafe());
        f(element, elementPath);
    }
}

template <class V> od::object OnDemandReader::object(V& v, const JSONPath& path, int depth)
{
    const od::json_type t = type(v, path);
    if (t == od::json_type::null)
        fail(DecodingError::Kind::valueNotFound, path, QStringLiteral("Expected an object but found null instead."));
    if (t != od::json_type::object)
        failType(t, "an object", path);
    checkDepth(depth + 1, path);
    od::object o;
    if (auto e = v.get_object().get(o))
        failSyntax(e, path);
    return o;
}

template <class V> od::array OnDemandReader::array(V& v, const JSONPath& path, int depth)
{
    const od::json_type t = type(v, path);
    if (t == od::json_type::null)
        fail(DecodingError::Kind::valueNotFound, path, QStringLiteral("Expected an array but found null instead."));
    if (t != od::json_type::array)
        failType(t, "an array", path);
    checkDepth(depth + 1, path);
    od::array a;
    if (auto e = v.get_array().get(a))
        failSyntax(e, path);
    return a;
}

template <class V> QString OnDemandReader::string(V& v, const JSONPath& path) { return text(utf8String(v, path)); }

template <class V> std::string_view OnDemandReader::utf8String(V& v, const JSONPath& path)
{
    // Most strings hold no escape and are viewed straight in the text; the
    // string is then stepped over, so that what follows it in its container is
    // read and checked like everything else.
    if constexpr (std::is_same_v<V, od::value>) {
        if (const auto plain = plainStringContent(v.raw_json_token())) {
            od::raw_json_string consumed;
            if (!v.get_raw_json_string().get(consumed))
                return *plain;
        }
    }
    std::string_view s;
    if (auto e = v.get_string().get(s)) {
        const od::json_type t = type(v, path);
        if (t == od::json_type::null)
            fail(DecodingError::Kind::valueNotFound, path, QStringLiteral("Expected a string but found null instead."));
        if (t != od::json_type::string)
            failType(t, "a string", path);
        failSyntax(e, path);
    }
    return s;
}

template <class V> std::string_view tokenText(V& v)
{
    std::string_view raw;
    auto token = v.raw_json_token(); // the document's root token comes wrapped in a result
    if constexpr (std::is_same_v<decltype(token), std::string_view>)
        raw = token;
    else if (std::move(token).get(raw))
        raw = {};
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\n' || raw.back() == '\r'))
        raw.remove_suffix(1);
    return raw;
}

// simdjson's own reading of a double is right for mantissas of fewer digits
// than this; longer ones, and exponents it refuses, are read from the text.
inline constexpr std::size_t kShortNumberText = 19;

// A number's text as an error message shows it: long ones cut short.
QString shownNumber(std::string_view token);

// The number of a token already known to be a number, read exactly; fails at
// `path` when the text is no JSON number or lies beyond the range of a double.
double exactNumber(std::string_view token, const JSONPath& path);

template <class V> double OnDemandReader::number(V& v, const JSONPath& path)
{
    const std::string_view raw = tokenText(v);
    double d;
    if (raw.size() < kShortNumberText && !v.get_double().get(d))
        return d;
    const od::json_type t = type(v, path);
    if (t == od::json_type::null)
        fail(DecodingError::Kind::valueNotFound, path, QStringLiteral("Expected a number but found null instead."));
    if (t != od::json_type::number)
        failType(t, "a number", path);
    // Read from the text; the token is left to its container, which steps
    // over a number the way it steps over any value not taken.
    return exactNumber(raw, path);
}

template <class V> std::int64_t OnDemandReader::integer(V& v, const JSONPath& path)
{
    std::int64_t i;
    if (!v.get_int64().get(i))
        return i;
    // Not a plain 64-bit integer literal: a fraction, an exponent, a value out
    // of range, or not a number at all.
    const od::json_type t = type(v, path);
    if (t == od::json_type::null)
        fail(DecodingError::Kind::valueNotFound, path, QStringLiteral("Expected an integer but found null instead."));
    if (t != od::json_type::number)
        failType(t, "an integer", path);
    // Decided from the text as written, so a value with more digits than a
    // double holds is neither rounded into range nor rounded to a whole.
    const std::string_view raw = tokenText(v);
    if (const auto whole = integerOfNumberText(raw))
        return *whole;
    if (!isJSONNumberText(raw))
        failSyntax(simdjson::NUMBER_ERROR, path);
    fail(DecodingError::Kind::dataCorrupted, path,
         QStringLiteral("The number %1 is not a whole number that fits a 64-bit integer.").arg(shownNumber(raw)));
}

template <class V> JSONValue OnDemandReader::scalar(V& v, od::json_type t, const JSONPath& path)
{
    switch (t) {
    case od::json_type::number:
        return number(v, path);
    case od::json_type::string:
        return string(v, path);
    case od::json_type::boolean: {
        bool b;
        if (auto e = v.get_bool().get(b))
            failSyntax(e == simdjson::INCORRECT_TYPE ? simdjson::T_ATOM_ERROR : e, path);
        return b;
    }
    case od::json_type::null: {
        bool null = false;
        if (v.is_null().get(null) || !null)
            failSyntax(simdjson::N_ATOM_ERROR, path);
        return JSONValue();
    }
    default:
        break;
    }
    failSyntax(simdjson::TAPE_ERROR, path);
}

inline JSONObject OnDemandReader::members(od::object& o, const JSONPath& path, int depth)
{
    // depth <= kMaxJSONDepth here, so the scratch lists stay bounded.
    if (memberScratch_.size() <= static_cast<std::size_t>(depth))
        memberScratch_.resize(static_cast<std::size_t>(depth) + 1);
    memberScratch_[static_cast<std::size_t>(depth)].clear();
    forEachMember(o, path, [&](std::string_view key, od::value& member, const JSONPath& p) {
        QString name = text(key);
        JSONValue v = value(member, p, depth);
        // value() may have grown the outer list of lists; look the level up again.
        memberScratch_[static_cast<std::size_t>(depth)].emplace_back(std::move(name), std::move(v));
    });
    auto& gathered = memberScratch_[static_cast<std::size_t>(depth)];
    std::vector<JSONObject::Member> result(std::make_move_iterator(gathered.begin()),
                                           std::make_move_iterator(gathered.end()));
    gathered.clear();
    return JSONObject(std::move(result));
}

inline JSONArray OnDemandReader::elements(od::array& a, const JSONPath& path, int depth)
{
    if (elementScratch_.size() <= static_cast<std::size_t>(depth))
        elementScratch_.resize(static_cast<std::size_t>(depth) + 1);
    elementScratch_[static_cast<std::size_t>(depth)].clear();
    forEachElement(a, path, [&](od::value& element, const JSONPath& p) {
        JSONValue v = value(element, p, depth);
        elementScratch_[static_cast<std::size_t>(depth)].push_back(std::move(v));
    });
    auto& gathered = elementScratch_[static_cast<std::size_t>(depth)];
    std::vector<JSONValue> result(std::make_move_iterator(gathered.begin()), std::make_move_iterator(gathered.end()));
    gathered.clear();
    return JSONArray(std::move(result));
}

template <class V> JSONValue OnDemandReader::value(V& v, const JSONPath& path, int depth)
{
    const od::json_type t = type(v, path);
    // Looking an object up in the cache first steps over it once more, so only
    // the first levels below the top are looked up: each level adds at most one
    // pass over the text, and deep nesting adds none.
    if (t == od::json_type::object)
        return cachesObjects_ && depth >= 1 && depth <= kCachedObjectDepth ? repeatedObjectValue(v, path, depth)
                                                                           : objectValue(v, path, depth);
    if (t == od::json_type::array)
        return arrayValue(v, path, depth);
    return scalar(v, t, path);
}

template <class V> void OnDemandReader::skip(V& v, const JSONPath& path, int depth)
{
    const od::json_type t = type(v, path);
    if (t == od::json_type::object) {
        od::object o = object(v, path, depth);
        forEachMember(o, path,
                      [&](std::string_view, od::value& member, const JSONPath& p) { skip(member, p, depth + 1); });
        return;
    }
    if (t == od::json_type::array) {
        od::array a = array(v, path, depth);
        forEachElement(a, path, [&](od::value& element, const JSONPath& p) { skip(element, p, depth + 1); });
        return;
    }
    (void)scalar(v, t, path);
}

} // namespace zuvo::json
