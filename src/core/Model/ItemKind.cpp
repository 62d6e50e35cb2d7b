#include "core/Model/ItemKind.h"

#include <cstddef>

namespace zuvo {

namespace {

// Indexed by the enum; `other` has no name of its own.
constexpr std::array<std::string_view, supportedItemKinds.size() + 1> utf8Names{
    "sticker", "text", "shape", "frame", "image", "grid", "grid_text", "line", "paint", "kanban", "",
};
static_assert(std::size_t(ItemKind::other) == supportedItemKinds.size());

constexpr std::size_t index(ItemKind kind) { return static_cast<std::size_t>(kind); }

} // namespace

std::string_view itemKindUTF8Name(ItemKind kind)
{
    return index(kind) < utf8Names.size() ? utf8Names[index(kind)] : std::string_view();
}

const QString& itemKindName(ItemKind kind)
{
    // Made once, so that items share the names' storage.
    static const auto names = [] {
        std::array<QString, utf8Names.size()> result;
        for (std::size_t i = 0; i < utf8Names.size(); ++i)
            result[i] = QString::fromLatin1(utf8Names[i].data(), qsizetype(utf8Names[i].size()));
        return result;
    }();
    return names[index(kind) < names.size() ? index(kind) : index(ItemKind::other)];
}

ItemKind itemKindNamed(std::string_view utf8)
{
    for (const ItemKind kind : supportedItemKinds) {
        if (utf8Names[index(kind)] == utf8)
            return kind;
    }
    return ItemKind::other;
}

ItemKind itemKindNamed(QStringView name)
{
    // The names are ASCII, so a name with any other character names none of them.
    for (const ItemKind kind : supportedItemKinds) {
        if (QLatin1StringView(utf8Names[index(kind)].data(), qsizetype(utf8Names[index(kind)].size())) == name)
            return kind;
    }
    return ItemKind::other;
}

} // namespace zuvo
