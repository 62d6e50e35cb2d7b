#pragma once
// Faulty variants of one valid JSON object, for checking that a reader refuses
// each whole. The object is given as the text up to the end of one of its
// string values and the text after it.
#include <QByteArray>

#include <vector>

namespace zuvo::test {

struct MalformedJSON {
    const char* fault;
    QByteArray text;
};

inline std::vector<MalformedJSON> malformedVariants(const QByteArray& upToAString, const QByteArray& rest)
{
    const QByteArray whole = upToAString + rest;
    return {
        {"a value after a string value", upToAString + ":1" + rest},
        {"a string after a string value", upToAString + " \"x\"" + rest},
        {"trailing junk", whole + "x"},
        {"a second document", whole + "{}"},
        {"a closing bracket too many", whole + "]"},
        {"unterminated", whole.left(whole.size() - 1)},
        {"an unclosed string", upToAString.left(upToAString.size() - 1)},
        {"false followed by a digit", upToAString + ",\"z\":false4" + rest},
        {"a lone high surrogate", upToAString + ",\"z\":\"\\uD800\"" + rest},
        {"a lone low surrogate", upToAString + ",\"z\":\"\\uDC00x\"" + rest},
        {"a lone surrogate in a key", upToAString + ",\"\\uD83D\":1" + rest},
        {"a leading zero", upToAString + ",\"z\":012" + rest},
        {"a trailing comma", whole.left(whole.size() - 1) + ",}"},
        {"a missing comma", upToAString + " \"z\":1" + rest},
    };
}

} // namespace zuvo::test
