#pragma once
// User-perceived characters (grapheme clusters) of item text, for the rich-text
// reader's trimming and the writer's list markers: a space followed by a
// combining mark is one character, and so is a digit with an accent.
#include <QStringView>

#include <functional>

namespace zuvo::richtext {

// What a character is taken as is decided by its first code point.
using CharacterTest = std::function<bool(char32_t firstCodePoint)>;

// The length in code units of the character that starts at `index`.
qsizetype characterLength(QStringView text, qsizetype index);

// The number of code units at the start of `text` taken up by characters
// that pass `test`.
qsizetype leadingLength(QStringView text, const CharacterTest& test);
// The same at the end of `text`.
qsizetype trailingLength(QStringView text, const CharacterTest& test);

// Every Unicode white-space character, line breaks and U+00A0 included.
bool isWhitespace(char32_t codePoint);
// White space other than line breaks: spaces of every kind and tabs.
bool isInlineSpace(char32_t codePoint);
// Any character with a numeric value: digits of every script, numerals
// such as Ⅻ, ½ or the CJK ideographs for numbers.
bool isNumeric(char32_t codePoint);

} // namespace zuvo::richtext
