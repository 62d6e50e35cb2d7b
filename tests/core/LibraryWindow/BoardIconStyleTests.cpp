/*
 * Checks how a board's icon follows from its id: the first byte chooses the symbol, the last byte
 * the colour, and a missing board gets one fixed warning instead. A table of ids written out in
 * full pins exact results, and the last test ties boardIconContent to boardIconStyle, so the two
 * cannot drift apart for boards that exist.
 */
#include "core/LibraryWindow/BoardIconStyle.h"

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

// An id whose first and last bytes are the given values.
QUuid idWithBytes(int first, int last)
{
    return QUuid::fromString(QStringLiteral("%1000000-0000-4000-8000-0000000000%2")
                                 .arg(first, 2, 16, QChar(u'0'))
                                 .arg(last, 2, 16, QChar(u'0')));
}

} // namespace

TEST(BoardIconStyle, SymbolFromFirstByteColourFromLast)
{
    // The bytes are hexadecimal. 0B is 11 and gives the same symbol as 00, so the choice wraps
    // round. A1 is 161 and gives the same colour as 00. The middle bytes of the first id differ
    // widely from the others and must not matter.
    const struct {
        const char* id;
        const char* symbol;
        BoardIconColor color;
    } cases[] = {
        {"E621E1F8-C36C-41FC-A9E6-F6E5C2C5D7A1", "sparkles", BoardIconColor::purple},
        {"0B000000-0000-4000-8000-0000000000FF", "lightbulb", BoardIconColor::green},
        {"00000000-0000-4000-8000-000000000000", "lightbulb", BoardIconColor::purple},
        {"FF000000-0000-4000-8000-000000000006", "flag", BoardIconColor::pink},
        {"07000000-0000-4000-8000-000000000004", "map", BoardIconColor::yellow},
    };
    for (const auto& c : cases) {
        const BoardIconStyle style = boardIconStyle(QUuid::fromString(QString::fromLatin1(c.id)));
        EXPECT_EQ(style.symbol, QString::fromLatin1(c.symbol)) << c.id;
        EXPECT_EQ(style.color(), c.color) << c.id;
    }
}

TEST(BoardIconStyle, EveryMultipleOfElevenIsTheFirstSymbolAndBytesAreIndependent)
{
    for (int first = 0; first <= 253; first += 11)
        EXPECT_EQ(boardIconStyle(idWithBytes(first, 9)).symbol, "lightbulb") << first;
    // Changing the first byte leaves the colour, changing the last leaves the symbol.
    EXPECT_EQ(boardIconStyle(idWithBytes(1, 200)).colorIndex, boardIconStyle(idWithBytes(77, 200)).colorIndex);
    EXPECT_EQ(boardIconStyle(idWithBytes(42, 1)).symbol, boardIconStyle(idWithBytes(42, 250)).symbol);
}

TEST(BoardIconStyle, MissingBoardsShowTheOrangeWarningWhateverTheID)
{
    for (const QUuid& id : {idWithBytes(0, 0), idWithBytes(230, 161), QUuid::createUuid()}) {
        // The second argument says that the board is missing. The random id in the list makes the
        // point that no id gets its own icon in that state.
        EXPECT_EQ(boardIconContent(id, true),
                  (BoardIconContent{QStringLiteral("dialog-warning-filled"), BoardIconColor::orange}));
        const BoardIconStyle style = boardIconStyle(id);
        // With the flag off, the content must be exactly the symbol and colour derived from the
        // id.
        EXPECT_EQ(boardIconContent(id, false), (BoardIconContent{style.symbol, style.color()}));
    }
}
