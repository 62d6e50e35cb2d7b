/*
 * Maps the overview item types to item kinds and back, and gives their labels. The two mappings
 * must stay in step: a type added to one needs its case in the other, or a kind would not survive
 * the round trip.
 */
#include "core/BoardWindow/Overview/BoardItemType.h"

namespace zuvo {

ItemKind boardItemTypeKind(BoardItemType type)
{
    switch (type) {
    case BoardItemType::sticker:
        return ItemKind::sticker;
    case BoardItemType::shape:
        return ItemKind::shape;
    case BoardItemType::text:
        return ItemKind::text;
    }
    // Reached only by a value outside the enumerators.
    return ItemKind::other;
}

std::optional<BoardItemType> boardItemTypeForKind(ItemKind kind)
{
    switch (kind) {
    case ItemKind::sticker:
        return BoardItemType::sticker;
    case ItemKind::shape:
        return BoardItemType::shape;
    case ItemKind::text:
        return BoardItemType::text;
    // Kinds without an overview type end here, so callers can skip them.
    default:
        return std::nullopt;
    }
}

QString boardItemTypeLabel(BoardItemType type)
{
    switch (type) {
    case BoardItemType::sticker:
        return QStringLiteral("Sticky note");
    case BoardItemType::shape:
        return QStringLiteral("Shape");
    case BoardItemType::text:
        return QStringLiteral("Text");
    }
    return {};
}

} // namespace zuvo
