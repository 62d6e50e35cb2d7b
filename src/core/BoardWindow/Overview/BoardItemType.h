#pragma once
// The kinds of board item the overviews list, each standing for one item kind.
#include "core/Model/ItemKind.h"

#include <QString>

#include <optional>

namespace zuvo {

enum class BoardItemType { sticker, shape, text };

// The item kind the type stands for.
ItemKind boardItemTypeKind(BoardItemType type);
// The type of an item kind; none for every kind the overviews skip.
std::optional<BoardItemType> boardItemTypeForKind(ItemKind kind);
// "Sticky note", "Shape", "Text".
QString boardItemTypeLabel(BoardItemType type);

} // namespace zuvo
