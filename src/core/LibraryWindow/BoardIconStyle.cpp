/*
 * Turns a board's id into a fixed symbol and colour, and swaps in the warning pair when the board
 * is missing.
 */
#include "core/LibraryWindow/BoardIconStyle.h"

namespace zuvo {

BoardIconStyle boardIconStyle(const QUuid& id)
{
    // toRfc4122 gives the bytes in the order of the canonical text.
    const QByteArray bytes = id.toRfc4122();
    const auto first = static_cast<unsigned char>(bytes.at(0));
    const auto last = static_cast<unsigned char>(bytes.at(15));
    // A first byte of 13 gives 13 % 11 = 2, "flag"; a last byte of 255 gives 255 % 7 = 3, green.
    return {QString::fromLatin1(boardIconSymbols[first % boardIconSymbols.size()]),
            static_cast<int>(last % boardIconColors.size())};
}

BoardIconContent boardIconContent(const QUuid& id, bool isMissing)
{
    if (isMissing)
        return {QString::fromLatin1(missingBoardSymbol), BoardIconColor::orange};
    const BoardIconStyle style = boardIconStyle(id);
    return {style.symbol, style.color()};
}

} // namespace zuvo
