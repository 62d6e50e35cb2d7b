#include "core/Model/RichText/AccessibleName.h"

#include "core/Model/RichText/CharacterBoundaries.h"

namespace zuvo {

namespace {

qsizetype cutPosition(const QString& text)
{
    const qsizetype limit = AccessibleName::readableLength;
    for (qsizetype i = limit; i > limit - limit / 4; --i)
        if (text[i].isSpace())
            return i;
    const qsizetype character = characterBoundaryAtOrBefore(text, limit);
    if (character > 0)
        return character;
    // One character longer than a name (a letter under hundreds of marks):
    // cut between code points.
    return text[limit].isLowSurrogate() ? limit - 1 : limit;
}

} // namespace

AccessibleName AccessibleName::of(const QString& text)
{
    if (text.size() <= readableLength)
        return {text, {}};
    const qsizetype cut = cutPosition(text);
    return {text.left(cut).trimmed() + QChar(0x2026), text.mid(cut).trimmed()};
}

} // namespace zuvo
