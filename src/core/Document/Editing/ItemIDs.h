#pragma once
// New item ids and Miro ids for items made or inserted in the system. Ids are
// computed with checked arithmetic: at the top of the 64-bit range no new id can
// be formed, and the operations that need one refuse.
#include "core/Model/BoardItem.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace zuvo {

// The largest id plus one; 0 for no items; none when the largest id is the
// largest 64-bit integer.
std::optional<std::int64_t> nextItemID(const std::vector<BoardItem>& items);
// base + offset, or none on overflow.
std::optional<std::int64_t> offsetItemID(std::int64_t base, std::size_t offset);
// "zuvo-" followed by a new UUID in canonical upper-case text form.
QString newMiroID();

} // namespace zuvo
