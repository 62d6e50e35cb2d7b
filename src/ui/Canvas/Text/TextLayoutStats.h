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

    // Characters handed to Qt's line breaking since the process started
    // (every character of every window a layout was made of); only grows.
    // What a text of many short runs costs is bounded by these.
    static std::uint64_t characterCount();

    // Called by the canvas's one layout routine.
    static void recordLayout();
    static void recordLines(std::uint64_t lines);
    static void recordCharacters(std::uint64_t characters);
};

} // namespace zuvo
