// Formats read as a stream of segments up to an end marker.
#include "core/Model/Files/ImageWholeness+Formats.h"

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

} // namespace

// The segments are walked by their lengths, every scan's data skipped, up to
// the end-of-image marker.
bool jpegIsWhole(const Bytes& bytes)
{
    constexpr std::uint8_t endOfImage = 0xD9, startOfScan = 0xDA;
    std::size_t i = 2; // after the start-of-image marker
    while (bytes.has(i, 2)) {
        if (bytes.u8(i) != marker)
            return false; // not where a marker must stand
        const std::uint8_t code = bytes.u8(i + 1);
        if (code == marker) { // fill bytes before a marker
            ++i;
            continue;
        }
        if (code == endOfImage)
            return true;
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
        if (code == startOfScan)
            i = skipScanData(bytes, i);
    }
    return false; // the file ends before its end-of-image marker
}

} // namespace zuvo::wholeness
