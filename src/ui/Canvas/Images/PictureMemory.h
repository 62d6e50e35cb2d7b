#pragma once
// Memory the canvas's bitmaps leave with the allocator. glibc serves a large
// allocation from a mapping of its own and returns it when freed, but after
// the first such free it raises that threshold to the freed size, so later
// decoded pictures come from its heaps (one per decoding thread) and stay
// with the process when freed. After the canvas lets go of much at once (a
// board closed, pictures let go or made smaller to fit the budget), the
// heaps' free pages are handed back.
#include <QtGlobal>

namespace zuvo {

struct PictureMemory {
    PictureMemory() = delete;

    // A release of at least this much is followed by a trim of the heaps.
    static constexpr qint64 trimAfter = 64LL * 1024 * 1024;

    // Returns what the allocator's heaps keep free to the system.
    static void giveBack();
};

} // namespace zuvo
