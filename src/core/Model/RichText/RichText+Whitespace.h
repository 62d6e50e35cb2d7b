#pragma once
// White-space trimming shared by the rich-text reader's tag and style handling.
#include "core/Model/RichText/RichText+Characters.h"

#include <QStringView>

namespace zuvo::richtext {

// Trims spaces of every kind and tabs, but no line breaks, character by
// character: a space that carries a combining mark goes with its mark.
inline QStringView trimInlineSpace(QStringView text)
{
    const qsizetype begin = leadingLength(text, isInlineSpace);
    const QStringView rest = text.sliced(begin);
    return rest.first(rest.size() - trailingLength(rest, isInlineSpace));
}

} // namespace zuvo::richtext
