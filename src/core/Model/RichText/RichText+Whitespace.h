#pragma once
// White-space trimming shared by the rich-text reader's tag and style handling.
#include "core/Model/RichText/RichText+Characters.h"

#include <QStringView>

namespace zuvo::richtext {

// Trims spaces of every kind and tabs, but no line breaks, character by
// character: a space that carries a combining mark goes with its mark.
inline QStringView trimInlineSpace(QStringView text)
{
    // A visible ASCII character is a character of its own that is no space
    // (a tag's name or its last quote), so most text needs no scan.
    const auto visibleASCII = [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; };
    const qsizetype begin = text.isEmpty() || visibleASCII(text.front()) ? 0 : leadingLength(text, isInlineSpace);
    const QStringView rest = text.sliced(begin);
    if (rest.isEmpty() || visibleASCII(rest.back()))
        return rest;
    return rest.first(rest.size() - trailingLength(rest, isInlineSpace));
}

} // namespace zuvo::richtext
