#pragma once
// Prints an item kind by its stored name in test failures.
#include "core/Model/ItemKind.h"

#include <ostream>

namespace zuvo {

inline void PrintTo(ItemKind kind, std::ostream* os)
{
    *os << (kind == ItemKind::other ? std::string_view("other") : itemKindUTF8Name(kind));
}

} // namespace zuvo
