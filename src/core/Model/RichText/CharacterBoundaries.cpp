#include "core/Model/RichText/CharacterBoundaries.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace zuvo {

namespace {

// Where the code point around `position` starts.
qsizetype codePointStart(QStringView text, qsizetype position)
{
    if (position > 0 && position < text.size() && text[position].isLowSurrogate()
        && text[position - 1].isHighSurrogate())
        return position - 1;
    return position;
}

} // namespace

qsizetype characterBoundaryAtOrBefore(QStringView text, qsizetype position)
{
    // ICU moves a position inside a surrogate pair to the pair's start
    // before it looks for the boundary before it: start from there.
    position = codePointStart(text, std::clamp<qsizetype>(position, 0, text.size()));
    if (position == 0 || position == text.size())
        return position;
    if (text.size() > std::numeric_limits<int32_t>::max())
        return position;
    // Read in place: the iterator keeps a reference to this alias of the text.
    const icu::UnicodeString aliased(false, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !characters)
        return position;
    characters->setText(aliased);
    if (characters->isBoundary(int32_t(position)))
        return position;
    const int32_t before = characters->preceding(int32_t(position));
    return before == icu::BreakIterator::DONE ? 0 : before;
}

char32_t codePointAt(QStringView text, qsizetype index)
{
    const QChar c = text[index];
    if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[index + 1]);
    return c.unicode();
}

} // namespace zuvo
