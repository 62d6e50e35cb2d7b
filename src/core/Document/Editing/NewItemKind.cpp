/*
 * Translates the type of a creation tool into the kind of board item it makes.
 */
#include "core/Document/Editing/NewItemKind.h"

namespace zuvo {

ItemKind NewItemKind::itemKind() const
{
    switch (type) {
    case Type::shape:
        return ItemKind::shape;
    case Type::frame:
        return ItemKind::frame;
    case Type::sticker:
        return ItemKind::sticker;
    case Type::text:
        return ItemKind::text;
    }
    // Reached only when type holds a value outside its enumerators.
    return ItemKind::other;
}

} // namespace zuvo
