#pragma once
// The board.json form of a Board: sorted keys, pretty-printed, escaped slashes,
// shortest round-trip numbers.
#include "core/Model/Board.h"
#include "core/Model/JSON/CodingError.h"

#include <QByteArray>
#include <QByteArray>
#include <QByteArrayView>

namespace zuvo {

// Throws EncodingError on a non-finite number, naming its path.
QByteArray encodeBoard(const Board& board);
// Throws DecodingError naming the path of the fault; never returns part of a board.
Board decodeBoard(QByteArrayView bytes);
// The same for a file's bytes as readWholeFile returns them, which are read in
// place rather than copied first (any bytes are read right).
Board decodeBoardFile(const QByteArray& bytes);

} // namespace zuvo
