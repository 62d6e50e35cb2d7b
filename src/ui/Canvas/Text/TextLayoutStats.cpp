/*
 * Keeps three process-wide tallies as atomics, so that layouts on several threads can add to them
 * without a lock. Relaxed order loses no increment, but it ties the counters to nothing else:
 * values read one after another need not belong to the same moment.
 */
#include "ui/Canvas/Text/TextLayoutStats.h"

#include <atomic>

namespace zuvo {

namespace {
std::atomic<std::uint64_t> layouts{0};
std::atomic<std::uint64_t> lines{0};
std::atomic<std::uint64_t> characters{0};
} // namespace

std::uint64_t TextLayoutStats::layoutCount() { return layouts.load(std::memory_order_relaxed); }

void TextLayoutStats::recordLayout() { layouts.fetch_add(1, std::memory_order_relaxed); }

std::uint64_t TextLayoutStats::lineCount() { return lines.load(std::memory_order_relaxed); }

void TextLayoutStats::recordLines(std::uint64_t count) { lines.fetch_add(count, std::memory_order_relaxed); }

std::uint64_t TextLayoutStats::characterCount() { return characters.load(std::memory_order_relaxed); }

void TextLayoutStats::recordCharacters(std::uint64_t count) { characters.fetch_add(count, std::memory_order_relaxed); }

} // namespace zuvo
