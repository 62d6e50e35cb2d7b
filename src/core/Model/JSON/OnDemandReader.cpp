/*
 * Reads JSON with simdjson's on-demand parser and reports each fault as a DecodingError with a
 * path. A document trims and pads the text, either in a workspace kept per thread or in place, and
 * holds that workspace until it is destroyed. The reader then walks the root value: containers are
 * read first and checked for trailing text after, while lone scalars are judged by their whole
 * token. Two caches in the reader, one of short strings and one of small objects, spare repeated
 * work; both compare the full text before they trust a slot.
 */
#include "core/Model/JSON/OnDemandReader.h"

#include "core/Model/JSON/UTF8Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

namespace zuvo::json {

namespace {

// A slot is picked by masking the hash with the count minus one, which reaches all slots only for
// a power of two.
constexpr std::size_t kMaxCacheSlots = 1024; // powers of two
constexpr std::size_t kMinCacheSlots = 16;

std::uint64_t load8(const char* p)
{
    std::uint64_t v;
    // The address may be unaligned, so the bytes are copied rather than read through a cast
    // pointer.
    std::memcpy(&v, p, 8);
    return v;
}

std::uint32_t load4(const char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// For short strings: the first and last bytes (overlapping loads) and the length.
std::size_t hashShort(std::string_view s)
{
    const std::size_t n = s.size();
    std::uint64_t a = 0, b = 0;
    // At 11 bytes the loads cover 0 to 7 and 3 to 10. Past 16 bytes the middle is left out, so
    // strings that differ only there collide and equalShort has to tell them apart.
    if (n >= 8) {
        a = load8(s.data());
        b = load8(s.data() + n - 8);
    } else if (n >= 4) {
        a = load4(s.data());
        b = load4(s.data() + n - 4);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            a = (a << 8) | static_cast<unsigned char>(s[i]);
    }
    // The length is mixed in, so strings whose loads agree but whose sizes differ still hash
    // apart. The final shift brings high bits down to where the slot mask looks.
    std::uint64_t h = (a ^ (b * 0x9E3779B97F4A7C15ULL) ^ n) * 0xBF58476D1CE4E5B9ULL;
    return static_cast<std::size_t>(h ^ (h >> 31));
}

bool equalShort(std::string_view x, std::string_view y)
{
    const std::size_t n = x.size();
    if (n != y.size())
        return false;
    if (n >= 8) {
        // Whole words first, then the last eight bytes, which may overlap them: 20 bytes compare
        // as 0 to 7, 8 to 15 and 12 to 19.
        for (std::size_t i = 0; i + 8 <= n; i += 8)
            if (load8(x.data() + i) != load8(y.data() + i))
                return false;
        return load8(x.data() + n - 8) == load8(y.data() + n - 8);
    }
    if (n >= 4)
        return load4(x.data()) == load4(y.data()) && load4(x.data() + n - 4) == load4(y.data() + n - 4);
    for (std::size_t i = 0; i < n; ++i)
        if (x[i] != y[i])
            return false;
    return true;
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
        return QStringLiteral("The value is nested deeper than %1 levels.").arg(kMaxJSONDepth);
    case simdjson::TAPE_ERROR:
        return QStringLiteral("The text is not valid JSON: a comma, colon, bracket or brace is missing or misplaced.");
    case simdjson::INCOMPLETE_ARRAY_OR_OBJECT:
        return QStringLiteral("The text is not valid JSON: an array or object is not closed properly.");
    case simdjson::CAPACITY:
    case simdjson::MEMALLOC:
        return QStringLiteral("The text is too large to be read.");
    default:
        // Any other code keeps simdjson's own wording, so an unexpected error can still be told
        // from the rest.
        return QStringLiteral("The text is not valid JSON (%1).")
            .arg(QString::fromUtf8(simdjson::error_message(error)));
    }
}

} // namespace

void fail(DecodingError::Kind kind, const JSONPath& path, QString message)
{
    // The path becomes text here, while the stack frames it is chained through still exist;
    // unwinding would destroy them.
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
    // Reached only for a value outside the enumerators above.
    return QStringLiteral("an unknown value");
}

void failType(od::json_type found, const char* expected, const JSONPath& path)
{
    fail(DecodingError::Kind::typeMismatch, path,
         QStringLiteral("Expected %1 but found %2 instead.").arg(QLatin1String(expected), typeName(found)));
}

// ---- OnDemandDocument

namespace {

// simdjson 3.0 misreads a top-level null that is followed by whitespace; trailing
// whitespace means nothing in JSON, so it is left out of the copy.
std::size_t lengthWithoutTrailingSpace(QByteArrayView bytes)
{
    // Strips just the four white space characters of JSON. A text of nothing else gives 0, which
    // open() passes on as an empty text.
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

// The parser and text buffer are kept between documents to spare allocations. `capacity` counts
// text bytes without the padding, and `busy` marks a workspace that a live document is using.
struct OnDemandDocument::Workspace {
    od::parser parser;
    std::unique_ptr<char[]> text;
    std::size_t capacity = 0;
    bool busy = false;
};

namespace {

// One per thread, so no lock is needed.
thread_local OnDemandDocument::Workspace threadWorkspace;

} // namespace

// A view tells nothing about the storage behind it, so its text is copied.
OnDemandDocument::OnDemandDocument(QByteArrayView bytes) { open(bytes, false); }

// When the text is read in place, the byte array must stay alive and unchanged as long as the
// document.
OnDemandDocument::OnDemandDocument(const QByteArray& bytes) { open(bytes, readsInPlace(bytes)); }

bool OnDemandDocument::readsInPlace(const QByteArray& bytes)
{
    // The padding the parser may read past the text, zeroed, as in the copy;
    // past the text's trailing white space, which simdjson misreads only
    // after a scalar at the top level, never after a closing bracket.
    constexpr qsizetype padding = simdjson::SIMDJSON_PADDING;
    // Without this much spare capacity the check below would read past the allocation.
    if (bytes.capacity() - bytes.size() < padding)
        return false;
    const char* const end = bytes.constData() + bytes.size();
    if (std::any_of(end, end + padding, [](char c) { return c != 0; }))
        return false;
    const std::size_t length = lengthWithoutTrailingSpace(bytes);
    // Only a text that ends in a bracket qualifies, because the trailing white space stays in the
    // buffer here.
    return length > 0 && (bytes[qsizetype(length) - 1] == '}' || bytes[qsizetype(length) - 1] == ']');
}

void OnDemandDocument::open(QByteArrayView bytes, bool inPlace)
{
    length_ = lengthWithoutTrailingSpace(bytes);
    // A document opened while another is alive on this thread gets a workspace of its own; sharing
    // one would overwrite the text and parser state still in use.
    if (threadWorkspace.busy) {
        own_ = std::make_unique<Workspace>();
        workspace_ = own_.get();
    } else {
        workspace_ = &threadWorkspace;
    }
    workspace_->busy = true;
    // The destructor does not run when a constructor throws, so the workspace has to be given back
    // here or it would stay busy for good.
    try {
        if (inPlace) {
            text_ = bytes.data();
        } else {
            if (!workspace_->text || workspace_->capacity < length_) {
                workspace_->text.reset(new char[length_ + simdjson::SIMDJSON_PADDING]);
                workspace_->capacity = length_;
            }
            char* text = workspace_->text.get();
            // An empty view may hold a null pointer, which memcpy must not be given even for zero
            // bytes.
            if (length_ > 0)
                std::memcpy(text, bytes.data(), length_);
            // A reused buffer still holds bytes of an earlier text behind the new one.
            std::memset(text + length_, 0, simdjson::SIMDJSON_PADDING);
            text_ = text;
        }
        const simdjson::padded_string_view view(text_, length_, length_ + simdjson::SIMDJSON_PADDING);
        if (auto e = workspace_->parser.iterate(view).get(document_))
            failSyntax(e, JSONPath());
    } catch (...) {
        release();
        throw;
    }
}

OnDemandDocument::~OnDemandDocument() { release(); }

void OnDemandDocument::release() noexcept
{
    // Does nothing when the workspace was already given back.
    if (!workspace_)
        return;
    // After a large text the buffers are dropped, so that one big document does not tie up its
    // memory for the life of the thread.
    if (length_ > kKeptTextSize) {
        workspace_->parser = od::parser();
        workspace_->text.reset();
        workspace_->capacity = 0;
    }
    workspace_->busy = false;
    workspace_ = nullptr;
}

void OnDemandDocument::expectEnd()
{
    // At the end of the text simdjson has no location left to give.
    const char* location = nullptr;
    // Makes sense only once the root value has been read completely; any location still left means
    // that more text follows.
    if (document_.current_location().get(location) == simdjson::OUT_OF_BOUNDS)
        return;
    failSyntax(simdjson::TRAILING_CONTENT, JSONPath());
}

// Compares addresses, not characters, so the token must be a view into this document's text.
bool OnDemandDocument::endsWith(std::string_view token) const { return token.data() + token.size() == text_ + length_; }

// ---- Numbers

QString shownNumber(std::string_view token)
{
    // Keeps an error message short when a number has thousands of digits: the first 40 are shown,
    // then an ellipsis.
    constexpr std::size_t kShown = 40;
    QString shown = QString::fromLatin1(token.data(), static_cast<qsizetype>(std::min(token.size(), kShown)));
    if (token.size() > kShown)
        shown += QChar(0x2026);
    return shown;
}

double exactNumber(std::string_view token, const JSONPath& path)
{
    if (const auto d = doubleOfNumberText(token))
        return *d;
    // No double has two causes: "01" is not a JSON number at all, while 1e999 is one but too
    // large.
    if (!isJSONNumberText(token))
        failSyntax(simdjson::NUMBER_ERROR, path);
    fail(DecodingError::Kind::dataCorrupted, path,
         QStringLiteral("The number %1 lies outside the range of a double.").arg(shownNumber(token)));
}

// ---- OnDemandReader

JSONValue OnDemandReader::rootValue(OnDemandDocument& document)
{
    const JSONPath top;
    od::document& root = document.root();
    const od::json_type t = type(root, top);
    if (t == od::json_type::object || t == od::json_type::array) {
        JSONValue v = value(root, top, 0);
        // Trailing text can be seen only after the container has been read to its end.
        document.expectEnd();
        return v;
    }
    // A lone scalar is judged by its whole token, which must be all the text.
    const std::string_view token = tokenText(root);
    // The token must reach the last byte of the trimmed text; otherwise something follows the
    // scalar.
    if (!document.endsWith(token))
        failSyntax(simdjson::TRAILING_CONTENT, top);
    switch (t) {
    case od::json_type::boolean:
        // simdjson tells the type from the first character alone, so the spelling is checked here
        // in full.
        if (token == "true" || token == "false")
            return token == "true";
        failSyntax(simdjson::T_ATOM_ERROR, top);
    case od::json_type::null:
        if (token == "null")
            return JSONValue();
        failSyntax(simdjson::N_ATOM_ERROR, top);
    case od::json_type::number:
        return exactNumber(token, top);
    case od::json_type::string:
        return string(root, top);
    default:
        break;
    }
    failSyntax(simdjson::TAPE_ERROR, top);
}

OnDemandReader::OnDemandReader(std::size_t textLength, bool cacheObjects) : cachesObjects_(cacheObjects)
{
    // About one slot per 64 bytes of text: small documents stay cheap to read.
    std::size_t slotCount = kMinCacheSlots;
    // A text of 10,000 bytes gets 256 slots, since 128 * 64 = 8192 falls short. Anything above
    // 32,768 bytes gets the full 1024.
    while (slotCount < kMaxCacheSlots && slotCount * 64 < textLength)
        slotCount *= 2;
    cache_.resize(slotCount);
}

// Reuses the object built from an identical text at the same depth. The raw text is taken first as
// the key, then the object is rewound so that members() can read it from the start.
JSONObject OnDemandReader::repeatedMembers(od::object& o, const JSONPath& path, int depth)
{
    constexpr std::size_t kSlots = 256;
    constexpr std::size_t kLongest = 512;
    std::string_view raw;
    bool rewound = false;
    // Taking the text steps over the object; a fault found on the way is
    // reported by the full read after the rewind.
    if (!o.raw_json().get(raw)) {
        // The raw text can run on over the white space behind the object, which would keep equal
        // objects from matching.
        while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\n' || raw.back() == '\r' || raw.back() == '\t'))
            raw.remove_suffix(1);
    } else {
        raw = {};
    }
    if (auto e = o.reset().get(rewound))
        failSyntax(e, path);
    // An empty text means that taking it failed, so the full read finds and reports the fault.
    // Long objects are not cached.
    if (raw.empty() || raw.size() > kLongest)
        return members(o, path, depth);
    // The table is allocated on first use, so a reader that never gets here pays nothing for it.
    if (objects_.empty())
        objects_.resize(kSlots);
    // An identical text was read and checked before, at the same depth, so it
    // gives the same object and fails no nesting limit.
    CachedObject& slot = objects_[std::hash<std::string_view>()(raw) & (kSlots - 1)];
    // The whole text is compared, so two texts that share a slot cost a second read but never give
    // a wrong object.
    if (slot.depth == depth && slot.text == raw)
        return slot.object;
    JSONObject built = members(o, path, depth);
    // Filled only after members() has succeeded; if it throws, the slot keeps its earlier entry.
    slot.text = raw;
    slot.depth = depth;
    slot.object = built;
    return built;
}

QString OnDemandReader::text(std::string_view utf8)
{
    // Longer strings would not fit a slot's bytes and are converted each time.
    if (utf8.size() > CachedText::kCapacity)
        return utf8Text(utf8);
    CachedText& slot = cache_[hashShort(utf8) & (cache_.size() - 1)];
    // `used` keeps a fresh slot, whose length is zero, from passing for a cached empty string. A
    // hit returns a QString that shares its data with the slot, with no new conversion.
    if (slot.used && equalShort(std::string_view(slot.bytes, slot.length), utf8))
        return slot.text;
    slot.used = true;
    // The length is kept in one byte, so kCapacity must not exceed 255. A new string simply
    // replaces the one that held the slot before.
    slot.length = static_cast<unsigned char>(utf8.size());
    std::memcpy(slot.bytes, utf8.data(), utf8.size());
    slot.text = utf8Text(utf8);
    return slot.text;
}

} // namespace zuvo::json
