#pragma once
// A hash for item ids read from outside data. The standard hash of an integer
// is the integer itself, so ids chosen to share a bucket make every lookup in
// an unordered set walk all of them; here each id is mixed with a salt drawn
// once per process, so no choice of ids lines them up.
#include <cstddef>
#include <cstdint>

namespace zuvo {

struct ItemIDHash {
    std::size_t operator()(std::int64_t id) const noexcept;
};

} // namespace zuvo
