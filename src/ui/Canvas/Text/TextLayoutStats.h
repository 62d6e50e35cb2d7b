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

    // Lines laid out since the process started (every line a layout made,
    // kept or not); only grows. What a text costs is bounded by its lines.
    static std::uint64_t lineCount();

    // Called by the canvas's one layout routine.
    static void recordLayout();
    static void recordLines(std::uint64_t lines);
};

} // namespace zuvo
