#include "core/Model/RichText/BackspaceDeletion.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace zuvo {

namespace {

char32_t codePointAt(QStringView text, qsizetype index)
{
    const QChar c = text[index];
    if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[index + 1]);
    return c.unicode();
}

// A code point that makes its character an emoji: a pictograph, a regional
// indicator, a skin tone, the keycap mark or a presentation selector.
bool isEmojiPart(char32_t c)
{
    const auto u = static_cast<UChar32>(c);
    return u_hasBinaryProperty(u, UCHAR_EXTENDED_PICTOGRAPHIC) || u_hasBinaryProperty(u, UCHAR_REGIONAL_INDICATOR)
           || u_hasBinaryProperty(u, UCHAR_EMOJI_MODIFIER) || c == 0x20E3 || c == 0xFE0E || c == 0xFE0F;
}

// Where the character (extended grapheme cluster) that ends at `caret`
// starts; -1 when that cannot be told. ICU's rules, not QTextBoundaryFinder:
// Qt 6.4 splits a flag that follows a pictograph ("😀🇩🇪" into three), and
// after an Indic conjunct it puts a boundary between every two code units,
// even inside a surrogate pair.
qsizetype characterStart(QStringView text, qsizetype caret)
{
    if (text.size() > std::numeric_limits<int32_t>::max())
        return -1;
    // Read in place: the iterator keeps a reference to this alias of the text.
    const icu::UnicodeString aliased(false, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !characters)
        return -1;
    characters->setText(aliased);
    const int32_t start = characters->preceding(int32_t(caret));
    return start == icu::BreakIterator::DONE ? -1 : start;
}

bool holdsEmoji(QStringView character)
{
    for (qsizetype i = 0; i < character.size(); i += QChar::requiresSurrogates(codePointAt(character, i)) ? 2 : 1)
        if (isEmojiPart(codePointAt(character, i)))
            return true;
    return false;
}

} // namespace

qsizetype backspaceStart(QStringView text, qsizetype caret)
{
    caret = std::clamp<qsizetype>(caret, 0, text.size());
    if (caret == 0)
        return 0;
    qsizetype lastCodePoint = caret - 1;
    if (lastCodePoint > 0 && text[lastCodePoint].isLowSurrogate() && text[lastCodePoint - 1].isHighSurrogate())
        --lastCodePoint;

    const qsizetype start = characterStart(text, caret);
    if (start < 0 || start >= lastCodePoint)
        return lastCodePoint;
    return holdsEmoji(text.sliced(start, caret - start)) ? start : lastCodePoint;
}

} // namespace zuvo
