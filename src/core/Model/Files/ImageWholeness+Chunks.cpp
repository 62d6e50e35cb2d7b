// Formats made of a chain of sized chunks.
#include "core/Model/Files/ImageWholeness+Formats.h"

namespace zuvo::wholeness {

namespace {

bool isChunkTypeLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isPNGChunkType(const Bytes& bytes, std::size_t at)
{
    for (std::size_t i = 0; i < 4; ++i)
        if (!isChunkTypeLetter(bytes.u8(at + i)))
            return false;
    return true;
}

bool chunkTypeIs(const Bytes& bytes, std::size_t at, const char (&type)[5])
{
    for (std::size_t i = 0; i < 4; ++i)
        if (bytes.u8(at + i) != std::uint8_t(type[i]))
            return false;
    return true;
}

} // namespace

// After the signature: length, type, data and checksum per chunk, IHDR first,
// at least one IDAT, and IEND, empty, last. Bytes after IEND do no harm.
bool pngIsWhole(const Bytes& bytes)
{
    constexpr std::uint32_t maxLength = 0x7FFFFFFF;
    std::size_t i = 8;
    bool first = true, hasData = false;
    while (bytes.has(i, 8)) {
        const std::uint32_t length = bytes.be32(i);
        if (length > maxLength || !isPNGChunkType(bytes, i + 4))
            return false;
        if (first && !(chunkTypeIs(bytes, i + 4, "IHDR") && length == 13))
            return false;
        if (!bytes.has(i + 8, std::size_t(length) + 4))
            return false; // the chunk's data or checksum is cut off
        if (chunkTypeIs(bytes, i + 4, "IEND"))
            return hasData && length == 0;
        hasData = hasData || chunkTypeIs(bytes, i + 4, "IDAT");
        first = false;
        i += 12 + std::size_t(length);
    }
    return false; // the file ends before IEND
}

// "RIFF", the size of what follows, "WEBP", then chunks of a type, a size and
// their data padded to an even length, which fill the declared size exactly.
bool webpIsWhole(const Bytes& bytes)
{
    if (!bytes.has(0, 12))
        return false;
    const std::size_t end = 8 + std::size_t(bytes.le32(4));
    if (end > bytes.size() || end < 12)
        return false;
    std::size_t i = 12;
    const bool knownFirst = bytes.has(i, 8)
                            && (chunkTypeIs(bytes, i, "VP8 ") || chunkTypeIs(bytes, i, "VP8L")
                                || chunkTypeIs(bytes, i, "VP8X"));
    if (!knownFirst)
        return false;
    while (i < end) {
        if (i + 8 > end)
            return false;
        const std::size_t length = bytes.le32(i + 4);
        const std::size_t padded = length + (length & 1);
        if (padded > end - i - 8) // the last chunk may leave out its padding
            return length == end - i - 8;
        i += 8 + padded;
    }
    return true;
}

} // namespace zuvo::wholeness
