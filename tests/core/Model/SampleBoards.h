#pragma once
// Boards built in code for the codec, bundle and store tests.
#include "core/Model/Board.h"

#include <ostream>

// Readable QStrings in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zuvo::test {

// Every position case, a connector with waypoints and a caption, a cropped
// image, nested style and source values, exact 64-bit ids and the title
// "Q3/2024 – Ünï". Its encoding is checked in as board/golden-board.json.
Board goldenBoard();

// A board.json text around one item object (given as JSON text).
QByteArray boardWithItem(const char* itemJSON);
// A minimal valid item object, for cases that change one member.
extern const char* const kPlainItem;

} // namespace zuvo::test
