/*
 * Builds the atomic writer's temporary prefix and recognises leftover temporaries by the shape of
 * their names alone, without looking at the disk.
 */
#include "core/Model/Files/WriteTemporaries.h"

#include <algorithm>

namespace zuvo {

namespace {

// A 64-bit number in base 36 has at most 13 digits.
constexpr std::size_t kLongestRandomTail = 13;

bool isRandomTail(std::string_view tail)
{
    return !tail.empty() && tail.size() <= kLongestRandomTail && std::all_of(tail.begin(), tail.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
    });
}

} // namespace

std::string atomicWriteTemporaryPrefix(std::string_view name)
{
    std::string prefix(1, '.');
    prefix += name;
    prefix += '.';
    return prefix;
}

bool isWriteTemporaryName(std::string_view name)
{
    // Tested first, because these names have no second dot and would fail the rule below.
    if (name.substr(0, kCopyTemporaryPrefix.size()) == kCopyTemporaryPrefix)
        return isRandomTail(name.substr(kCopyTemporaryPrefix.size()));
    if (name.size() < 2 || name.front() != '.')
        return false;
    const std::size_t lastDot = name.rfind('.');
    if (lastDot == 0)
        return false;
    const std::string_view target = name.substr(1, lastDot - 1);
    const std::size_t extension = target.rfind('.');
    // ".board.json.k3f9" splits into "board.json" and "k3f9" and passes. The inner dot must have
    // text on both sides, so ".notes.backup" fails: "notes" has no dot.
    return isRandomTail(name.substr(lastDot + 1)) && extension != std::string_view::npos && extension > 0
           && extension + 1 < target.size();
}

} // namespace zuvo
