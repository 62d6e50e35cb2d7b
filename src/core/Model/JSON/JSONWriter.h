#pragma once
// Writes JSON in the form of the board file: pretty-printed (one member or element
// per line, two spaces per level, "key" : value), object members in the sorted
// order JSONObject keeps, every "/" escaped as "\/", other non-ASCII characters as
// UTF-8, and numbers with the fewest digits that read back to the same double.
// A non-finite number or nesting deeper than kMaxJSONDepth fails with an
// EncodingError naming the path.
#include "core/Model/JSON/CodingError.h"
#include "core/Model/JSON/JSONPath.h"
#include "core/Model/JSONValue.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

namespace zuvo {

class JSONWriter {
public:
    // `expectedSize` is a guess of the text's length; the buffer grows as needed.
    explicit JSONWriter(std::size_t expectedSize = 256);

    // The text written so far, ending with a line feed.
    QByteArray finish();

    // Containers of a fixed shape; keys must be given in sorted order.
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view asciiKey);
    void key(const char* asciiKey) { key(std::string_view(asciiKey)); }
    void key(const QString& key);
    // Starts the next element of the innermost array.
    void element();

    void string(const QString& s);
    // Throws EncodingError when the number is not finite.
    void number(double d, const JSONPath& path);
    void integer(std::int64_t i);
    void boolean(bool b);
    void null();

    // A free-form value whose innermost container opens at `path`.
    void value(const JSONValue& v, const JSONPath& path);
    void object(const JSONObject& o, const JSONPath& path);
    void array(const JSONArray& a, const JSONPath& path);

private:
    void open(char bracket, const JSONPath& path);
    void close(char bracket);
    void nextLine();

    // Room for n more bytes at the end of the text; commit() what was written.
    char* room(std::size_t n);
    void commit(char* end) { used_ = static_cast<std::size_t>(end - data_); }
    void put(char c)
    {
        *room(1) = c;
        ++used_;
    }
    void put(std::string_view s);
    void putQuoted(const QString& s);

    QByteArray buffer_;
    char* data_ = nullptr;
    std::size_t used_ = 0;
    std::vector<bool> empty_; // per open container: nothing written into it yet
};

// The whole text of one value, ending with a line feed. Throws EncodingError.
QByteArray encodeJSON(const JSONValue& value);

} // namespace zuvo
