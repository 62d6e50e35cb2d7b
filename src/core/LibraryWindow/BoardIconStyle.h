#pragma once
// The symbol and colour that stand for a board wherever it is listed. Both are
// derived from the board's id alone, so a board keeps its icon for its whole
// life and no icon is ever stored.
#include <QString>
#include <QUuid>

#include <array>

namespace zuvo {

// The standard named colours an icon is drawn in.
enum class BoardIconColor { purple, blue, teal, green, yellow, orange, pink };

inline constexpr std::array<const char*, 11> boardIconSymbols{
    "lightbulb", "cloud",           "flag",     "leaf", "paper-plane", "bolt", "puzzle-piece", "map",
    "target",    "stacked-squares", "sparkles",
};

inline constexpr std::array<BoardIconColor, 7> boardIconColors{
    BoardIconColor::purple, BoardIconColor::blue,   BoardIconColor::teal, BoardIconColor::green,
    BoardIconColor::yellow, BoardIconColor::orange, BoardIconColor::pink,
};

struct BoardIconStyle {
    QString symbol;
    int colorIndex = 0; // index into boardIconColors

    BoardIconColor color() const { return boardIconColors[static_cast<size_t>(colorIndex)]; }
    bool operator==(const BoardIconStyle&) const = default;
};

// Symbol from the id's first byte (modulo 11), colour from its last (modulo 7),
// in the id's standard byte order.
BoardIconStyle boardIconStyle(const QUuid& id);

// What a board's icon shows: the warning symbol in orange when its files are
// missing, else its own style.
struct BoardIconContent {
    QString symbol;
    BoardIconColor color = BoardIconColor::purple;
    bool operator==(const BoardIconContent&) const = default;
};
BoardIconContent boardIconContent(const QUuid& id, bool isMissing);

inline constexpr const char* missingBoardSymbol = "dialog-warning-filled";

} // namespace zuvo
