#pragma once
// Writes JSON in the form of the board file: pretty-printed (one member or element
// per line, two spaces per level, "key" : value), object members in the sorted
// order JSONObject keeps, every "/" escaped as "\/", other non-ASCII characters as
// UTF-8, and numbers with the fewest digits that read back to the same double.
// A non-finite number or nesting deeper than kMaxJSONDepth fails with an
// EncodingError naming the path.
#include "core/Model/CodingError.h"
#include "core/Model/JSONPath.h"
#include "core/Model/JSONValue.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo {

class JSONWriter {
public:
    explicit JSONWriter(std::string& out) : out_(out) {}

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

    std::string& out_;
    std::vector<bool> empty_; // per open container: nothing written into it yet
};

// The whole text of one value, ending with a line feed. Throws EncodingError.
QByteArray encodeJSON(const JSONValue& value);

} // namespace zuvo
