// Formats read as a stream of segments up to an end marker.
#include "core/Model/Files/ImageWholeness+Formats.h"

#include <optional>

namespace zuvo::wholeness {

namespace {

constexpr std::uint8_t marker = 0xFF;

bool isRestart(std::uint8_t code) { return code >= 0xD0 && code <= 0xD7; }

// The entropy-coded data after a start of scan, up to the next marker of its
// own: a 0xFF there is followed by 0x00 when it is data, or by a restart
// marker, which belongs to the scan.
std::size_t skipScanData(const Bytes& bytes, std::size_t i)
{
    while (bytes.has(i, 2)) {
        const std::uint8_t next = bytes.u8(i + 1);
        if (bytes.u8(i) == marker && next != 0x00 && !isRestart(next))
            break;
        ++i;
    }
    return i;
}

// A chain of data sub-blocks, each a length byte and that many bytes, ended
// by an empty one; the offset after it, or none when the file ends first.
std::optional<std::size_t> skipSubBlocks(const Bytes& bytes, std::size_t i)
{
    while (bytes.has(i, 1)) {
        const std::size_t length = bytes.u8(i);
        ++i;
        if (length == 0)
            return i;
        if (!bytes.has(i, length))
            return std::nullopt;
        i += length;
    }
    return std::nullopt;
}

std::size_t colourTableBytes(std::uint8_t flags) { return flags & 0x80 ? 3 * (std::size_t(2) << (flags & 7)) : 0; }

} // namespace

// After the header and the logical screen with its colour table: images and
// extensions, each to its last sub-block, then the trailer. At least one image.
bool gifIsWhole(const Bytes& bytes)
{
    constexpr std::uint8_t imageStart = 0x2C, extensionStart = 0x21, trailer = 0x3B;
    if (!bytes.has(0, 13))
        return false;
    std::size_t i = 13 + colourTableBytes(bytes.u8(10));
    bool hasImage = false;
    while (bytes.has(i, 1)) {
        const std::uint8_t introducer = bytes.u8(i);
        std::optional<std::size_t> next;
        if (introducer == trailer)
            return hasImage;
        if (introducer == imageStart) {
            if (!bytes.has(i, 11))
                return false;
            // The descriptor, its colour table and the LZW code size, then the data.
            next = skipSubBlocks(bytes, i + 11 + colourTableBytes(bytes.u8(i + 9)));
            hasImage = true;
        } else if (introducer == extensionStart) {
            next = skipSubBlocks(bytes, i + 2);
        }
        if (!next)
            return false;
        i = *next;
    }
    return false; // the file ends before its trailer
}

// The segments are walked by their lengths, every scan's data skipped, up to
// the end-of-image marker after the last scan (a progressive picture has many).
bool jpegIsWhole(const Bytes& bytes)
{
    constexpr std::uint8_t endOfImage = 0xD9, startOfScan = 0xDA;
    std::size_t i = 2; // after the start-of-image marker
    bool scanned = false;
    while (bytes.has(i, 2)) {
        if (bytes.u8(i) != marker)
            return false; // not where a marker must stand
        const std::uint8_t code = bytes.u8(i + 1);
        if (code == marker) { // fill bytes before a marker
            ++i;
            continue;
        }
        if (code == endOfImage)
            return scanned;
        if (code == 0x01 || isRestart(code)) { // markers without a length
            i += 2;
            continue;
        }
        if (!bytes.has(i + 2, 2))
            return false;
        const std::size_t length = bytes.be16(i + 2);
        if (length < 2)
            return false;
        i += 2 + length;
        if (code == startOfScan) {
            i = skipScanData(bytes, i);
            scanned = true;
        }
    }
    return false; // the file ends before its end-of-image marker
}

} // namespace zuvo::wholeness
