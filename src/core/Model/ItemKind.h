#pragma once
// The kind of a board item: one of the kinds this version draws, or `other` for
// any other Miro type, which the item keeps by its stored name.
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <string_view>

namespace zuvo {

enum class ItemKind : std::uint8_t { sticker, text, shape, frame, image, grid, gridText, line, paint, kanban, other };

// The kinds the canvas draws, in the order of the enum; every other kind is
// kept as it was read and drawn as a placeholder showing its name.
inline constexpr std::array<ItemKind, 10> supportedItemKinds{
    ItemKind::sticker, ItemKind::text,     ItemKind::shape, ItemKind::frame, ItemKind::image,
    ItemKind::grid,    ItemKind::gridText, ItemKind::line,  ItemKind::paint, ItemKind::kanban,
};
inline constexpr bool isSupportedItemKind(ItemKind kind) { return kind != ItemKind::other; }

// The name board.json and Miro's payloads give a drawn kind ("sticker",
// "grid_text", ...); empty for `other`.
std::string_view itemKindUTF8Name(ItemKind kind);
const QString& itemKindName(ItemKind kind);

// The drawn kind a stored name names, matched exactly; `other` for any other name.
ItemKind itemKindNamed(std::string_view utf8);
ItemKind itemKindNamed(QStringView name);

} // namespace zuvo
