#pragma once
// The path of keys and array indexes that leads to a value inside a JSON
// document, kept as a chain of stack frames while a reader or writer walks it and
// turned into text ("items[3].position") only when an error names it.
#include <QString>

#include <cstddef>
#include <string_view>

namespace zuvo {

class JSONPath {
public:
    // The document's top level.
    JSONPath() = default;

    // A member of the value at `parent`; the key text must outlive this node.
    static JSONPath key(const JSONPath* parent, std::string_view utf8Key)
    {
        JSONPath p;
        p.parent_ = parent;
        p.kind_ = Kind::Utf8Key;
        p.utf8_ = utf8Key;
        return p;
    }
    static JSONPath key(const JSONPath* parent, const char* asciiKey)
    {
        return key(parent, std::string_view(asciiKey));
    }
    static JSONPath key(const JSONPath* parent, const QString& key)
    {
        JSONPath p;
        p.parent_ = parent;
        p.kind_ = Kind::StringKey;
        p.string_ = &key;
        return p;
    }
    // An element of the array at `parent`.
    static JSONPath index(const JSONPath* parent, std::size_t index)
    {
        JSONPath p;
        p.parent_ = parent;
        p.kind_ = Kind::Index;
        p.index_ = index;
        return p;
    }

    // Keys joined by dots, indexes in brackets; empty for the top level.
    QString text() const;

private:
    enum class Kind { Root, Utf8Key, StringKey, Index };
    void append(QString& out) const;

    const JSONPath* parent_ = nullptr;
    Kind kind_ = Kind::Root;
    std::string_view utf8_;
    const QString* string_ = nullptr;
    std::size_t index_ = 0;
};

} // namespace zuvo
