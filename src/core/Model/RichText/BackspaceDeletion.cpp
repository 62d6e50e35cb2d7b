#include "core/Model/RichText/BackspaceDeletion.h"

#include "core/Model/RichText/CharacterBoundaries.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace zuvo {

namespace {

// A code point that makes its character an emoji: a pictograph, a regional
// indicator, a skin tone, the keycap mark or a presentation selector.
bool isEmojiPart(char32_t c)
{
    const auto u = static_cast<UChar32>(c);
    return u_hasBinaryProperty(u, UCHAR_EXTENDED_PICTOGRAPHIC) || u_hasBinaryProperty(u, UCHAR_REGIONAL_INDICATOR)
           || u_hasBinaryProperty(u, UCHAR_EMOJI_MODIFIER) || c == 0x20E3 || c == 0xFE0E || c == 0xFE0F;
}

bool holdsEmoji(QStringView character)
{
    for (qsizetype i = 0; i < character.size(); i += QChar::requiresSurrogates(codePointAt(character, i)) ? 2 : 1)
        if (isEmojiPart(codePointAt(character, i)))
            return true;
    return false;
}

} // namespace

std::optional<qsizetype> emojiBackspaceStart(QStringView text, qsizetype caret)
{
    caret = std::clamp<qsizetype>(caret, 0, text.size());
    if (caret == 0)
        return std::nullopt;
    qsizetype lastCodePoint = caret - 1;
    if (lastCodePoint > 0 && text[lastCodePoint].isLowSurrogate() && text[lastCodePoint - 1].isHighSurrogate())
        --lastCodePoint;

    // The character that ends at the caret.
    const qsizetype start = characterBoundaryAtOrBefore(text, caret - 1);
    if (start >= lastCodePoint || !holdsEmoji(text.sliced(start, caret - start)))
        return std::nullopt;
    return start;
}

} // namespace zuvo
