#include "core/BoardWindow/Overview/BoardItemType.h"

namespace zuvo {

QString boardItemTypeRawValue(BoardItemType type)
{
    switch (type) {
    case BoardItemType::sticker: return QStringLiteral("sticker");
    case BoardItemType::shape: return QStringLiteral("shape");
    case BoardItemType::text: return QStringLiteral("text");
    }
    return {};
}

std::optional<BoardItemType> boardItemTypeForKind(const QString& kind)
{
    if (kind == QLatin1String("sticker"))
        return BoardItemType::sticker;
    if (kind == QLatin1String("shape"))
        return BoardItemType::shape;
    if (kind == QLatin1String("text"))
        return BoardItemType::text;
    return std::nullopt;
}

QString boardItemTypeLabel(BoardItemType type)
{
    switch (type) {
    case BoardItemType::sticker: return QStringLiteral("Sticky note");
    case BoardItemType::shape: return QStringLiteral("Shape");
    case BoardItemType::text: return QStringLiteral("Text");
    }
    return {};
}

} // namespace zuvo
