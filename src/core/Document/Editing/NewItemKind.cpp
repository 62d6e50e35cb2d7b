#include "core/Document/Editing/NewItemKind.h"

namespace zuvo {

QString NewItemKind::kindString() const
{
    switch (type) {
    case Type::shape: return QStringLiteral("shape");
    case Type::frame: return QStringLiteral("frame");
    case Type::sticker: return QStringLiteral("sticker");
    case Type::text: return QStringLiteral("text");
    }
    return {};
}

} // namespace zuvo
