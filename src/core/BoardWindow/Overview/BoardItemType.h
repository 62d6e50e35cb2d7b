#pragma once
// The kinds of board item the overviews list, named by their stored kind.
#include <QString>

#include <optional>

namespace zuvo {

enum class BoardItemType { sticker, shape, text };

// "sticker", "shape", "text": the item kind.
QString boardItemTypeRawValue(BoardItemType type);
// The type of an item kind; none for every kind the overviews skip.
std::optional<BoardItemType> boardItemTypeForKind(const QString& kind);
// "Sticky note", "Shape", "Text".
QString boardItemTypeLabel(BoardItemType type);

} // namespace zuvo
