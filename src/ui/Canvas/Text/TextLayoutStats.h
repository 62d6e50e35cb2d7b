#pragma once
// Counts the text layouts the canvas performs (every line breaking of a
// styled string, for measuring, fitting or drawing), so that callers can check
// that an operation such as panning lays out no text.
#include <cstdint>

namespace zuvo {

struct TextLayoutStats {
    TextLayoutStats() = delete;

    // Layouts performed since the process started; only grows.
    static std::uint64_t layoutCount();

    // Called by the canvas's one layout routine.
    static void recordLayout();
};

} // namespace zuvo
