#pragma once
// The kind of item a creation tool makes: a shape (of the shape chosen in the
// board window), a frame, a sticky note or a text box.
#include "core/Model/ItemKind.h"
#include "core/Model/Style/StyleEnums.h"

namespace zuvo {

struct NewItemKind {
    enum class Type { shape, frame, sticker, text };

    Type type = Type::sticker;
    ShapeKind shape = ShapeKind::rectangle; // for Type::shape only

    static NewItemKind makeShape(ShapeKind shape) { return {Type::shape, shape}; }
    static NewItemKind makeFrame() { return {Type::frame}; }
    static NewItemKind makeSticker() { return {Type::sticker}; }
    static NewItemKind makeText() { return {Type::text}; }

    // The kind of the new item.
    ItemKind itemKind() const;

    bool operator==(const NewItemKind& other) const
    {
        return type == other.type && (type != Type::shape || shape == other.shape);
    }
};

} // namespace zuvo
