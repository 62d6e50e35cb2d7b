/*
 * Forms new ids by scanning for the largest one in use or by stepping from a base, checking each
 * addition before its result is used.
 */
#include "core/Document/Editing/ItemIDs.h"

#include "core/Model/Files/UUIDText.h"

#include <QUuid>

#include <limits>

namespace zuvo {

std::optional<std::int64_t> nextItemID(const std::vector<BoardItem>& items)
{
    if (items.empty())
        return 0;
    // Starting from the minimum keeps negative ids right: for −5 and −3 the next id is −2, where a
    // start at 0 would give 1.
    std::int64_t largest = std::numeric_limits<std::int64_t>::min();
    for (const BoardItem& item : items)
        largest = std::max(largest, item.id);
    std::int64_t next = 0;
    if (__builtin_add_overflow(largest, std::int64_t{1}, &next))
        return std::nullopt;
    return next;
}

std::optional<std::int64_t> offsetItemID(std::int64_t base, std::size_t offset)
{
    // The bound comes before the cast, which would turn a larger offset into a negative number
    // that the checked addition could accept.
    if (offset > static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    std::int64_t id = 0;
    if (__builtin_add_overflow(base, static_cast<std::int64_t>(offset), &id))
        return std::nullopt;
    return id;
}

QString newMiroID() { return QStringLiteral("zuvo-") + uuidText(QUuid::createUuid()); }

} // namespace zuvo
