#pragma once
// One JSON value of any shape, as a plain value. Arrays and objects keep their
// elements in immutable shared storage, so copying a value (and every item that
// holds one) costs a reference count, never a deep copy; writes copy on demand.
#include <QString>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace zuvo {

class JSONValue;

// An ordered list of JSON values with shared, copy-on-write storage.
class JSONArray {
public:
    JSONArray() = default;
    JSONArray(std::initializer_list<JSONValue> values);
    explicit JSONArray(std::vector<JSONValue> values);

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    const JSONValue& operator[](std::size_t i) const;
    const JSONValue* begin() const;
    const JSONValue* end() const;
    const std::vector<JSONValue>& values() const;

    void append(JSONValue value);
    void set(std::size_t i, JSONValue value);
    void remove(std::size_t i);

    bool operator==(const JSONArray& other) const;

private:
    std::vector<JSONValue>& mutableValues();
    std::shared_ptr<const std::vector<JSONValue>> storage_;
};

// A JSON object: unique keys kept sorted (UTF-16 code-unit order), so iteration
// is the writer's key order and lookup is a binary search. Shared, copy-on-write.
class JSONObject {
public:
    using Member = std::pair<QString, JSONValue>;

    JSONObject() = default;
    JSONObject(std::initializer_list<Member> members);
    // Members may come in any order; for a repeated key the last one wins.
    explicit JSONObject(std::vector<Member> members);

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    bool contains(const QString& key) const { return find(key) != nullptr; }
    // The member's value, or nullptr when the key is missing.
    const JSONValue* find(const QString& key) const;
    const Member* begin() const;
    const Member* end() const;
    const std::vector<Member>& members() const;

    void set(const QString& key, JSONValue value);
    bool remove(const QString& key);

    bool operator==(const JSONObject& other) const;

private:
    std::vector<Member>& mutableMembers();
    std::shared_ptr<const std::vector<Member>> storage_;
};

class JSONValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    JSONValue() = default; // null
    JSONValue(std::nullptr_t) {}
    JSONValue(bool b) : value_(b) {}
    JSONValue(double d) : value_(d) {}
    JSONValue(int i) : value_(static_cast<double>(i)) {}
    JSONValue(long long i) : value_(static_cast<double>(i)) {}
    JSONValue(long i) : value_(static_cast<double>(i)) {}
    JSONValue(QString s) : value_(std::move(s)) {}
    JSONValue(const char* s) : value_(QString::fromUtf8(s)) {}
    JSONValue(JSONArray a) : value_(std::move(a)) {}
    JSONValue(JSONObject o) : value_(std::move(o)) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }

    // Payload accessors: the payload when the value is of that case, else none.
    std::optional<bool> asBool() const;
    std::optional<double> asNumber() const;
    const QString* asString() const;
    const JSONArray* asArray() const;
    const JSONObject* asObject() const;

    // The member of an object by key (possibly a JSON null); none when this is
    // not an object or the key is missing.
    const JSONValue* member(const QString& key) const;

    // Same case and equal payloads; numbers compare as doubles (0 == -0, NaN
    // equals nothing).
    bool operator==(const JSONValue& other) const;

    std::size_t hash() const;

private:
    std::variant<std::monostate, bool, double, QString, JSONArray, JSONObject> value_;
};

} // namespace zuvo

template <> struct std::hash<zuvo::JSONValue> {
    std::size_t operator()(const zuvo::JSONValue& v) const { return v.hash(); }
};
