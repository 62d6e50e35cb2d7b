// Formats whose header declares where their parts lie.
#include "core/Model/Files/ImageWholeness+Formats.h"

#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>
#include <set>

namespace zuvo::wholeness {

namespace {

// The bytes an uncompressed or run-length pixel array of a BMP takes, from its
// info header; none when the header does not tell.
std::optional<std::size_t> bmpPixelBytes(const Bytes& bytes)
{
    if (!bytes.has(14, 4))
        return std::nullopt;
    const std::uint32_t headerSize = bytes.le32(14);
    std::uint64_t width = 0, height = 0, bitsPerPixel = 0;
    std::uint32_t compression = 0, imageSize = 0;
    if (headerSize == 12 && bytes.has(14, 12)) { // the old OS/2 header
        width = bytes.le16(18);
        height = bytes.le16(20);
        bitsPerPixel = bytes.le16(24);
    } else if (headerSize >= 40 && bytes.has(14, 40)) {
        width = std::uint64_t(std::abs(std::int64_t(std::int32_t(bytes.le32(18)))));
        height = std::uint64_t(std::abs(std::int64_t(std::int32_t(bytes.le32(22)))));
        bitsPerPixel = bytes.le16(28);
        compression = bytes.le32(30);
        imageSize = bytes.le32(34);
    } else {
        return std::nullopt;
    }
    constexpr std::uint32_t rgb = 0, rle8 = 1, rle4 = 2, bitFields = 3, alphaBitFields = 6;
    if (compression == rle8 || compression == rle4)
        return imageSize ? std::optional<std::size_t>(imageSize) : std::nullopt;
    if (compression != rgb && compression != bitFields && compression != alphaBitFields)
        return std::nullopt; // an embedded JPEG or PNG: its size is imageSize, if given
    const std::uint64_t rowBytes = (bitsPerPixel * width + 31) / 32 * 4;
    if (height != 0 && rowBytes > std::numeric_limits<std::size_t>::max() / height)
        return std::numeric_limits<std::size_t>::max(); // more than any file holds
    return std::size_t(rowBytes * height);
}

} // namespace

// "BM", the file size, and where the pixels start: the declared file size and
// the pixel array the info header describes are both there.
bool bmpIsWhole(const Bytes& bytes)
{
    if (!bytes.has(0, 14))
        return false;
    const std::size_t declared = bytes.le32(2), pixelsAt = bytes.le32(10);
    // Some writers leave the file size at zero: the pixel array tells then.
    if (declared >= 14 && declared > bytes.size())
        return false;
    const std::optional<std::size_t> pixels = bmpPixelBytes(bytes);
    return !pixels || bytes.has(pixelsAt, *pixels);
}

namespace {

struct TIFFReader {
    const Bytes& bytes;
    bool little;

    std::uint32_t u16(std::size_t at) const { return little ? bytes.le16(at) : bytes.be16(at); }
    std::uint32_t u32(std::size_t at) const { return little ? bytes.le32(at) : bytes.be32(at); }
};

// The bytes of one value of a field type: bytes, text, shorts, longs,
// rationals, signed ones of each, floats, doubles, directory offsets; 0 for a
// type this reader does not know.
std::size_t tiffTypeBytes(std::uint32_t type)
{
    static constexpr std::uint8_t sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < std::size(sizes) ? sizes[type] : 0;
}

// One directory entry: its type, count and where its values lie.
struct TIFFEntry {
    std::uint32_t tag = 0, type = 0, count = 0;
    std::size_t valuesAt = 0; // inside the entry when they fit in four bytes
};

TIFFEntry tiffEntry(const TIFFReader& tiff, std::size_t at)
{
    TIFFEntry entry{tiff.u16(at), tiff.u16(at + 2), tiff.u32(at + 4), at + 8};
    if (std::uint64_t(tiffTypeBytes(entry.type)) * entry.count > 4)
        entry.valuesAt = tiff.u32(at + 8);
    return entry;
}

std::uint32_t tiffValue(const TIFFReader& tiff, const TIFFEntry& entry, std::size_t index)
{
    return entry.type == 3 ? tiff.u16(entry.valuesAt + 2 * index) : tiff.u32(entry.valuesAt + 4 * index);
}

// Every strip or tile that an offsets tag and its byte counts tag point to is there.
bool tiffPartsPresent(const TIFFReader& tiff, const TIFFEntry& offsets, const TIFFEntry& counts)
{
    const bool numbers = (offsets.type == 3 || offsets.type == 4) && (counts.type == 3 || counts.type == 4);
    if (!numbers || offsets.count != counts.count)
        return false;
    for (std::size_t i = 0; i < offsets.count; ++i)
        if (!tiff.bytes.has(tiffValue(tiff, offsets, i), tiffValue(tiff, counts, i)))
            return false;
    return true;
}

// One image file directory: its entries and their values, and its strips or
// tiles; the offset of the next directory, or none when something is missing.
std::optional<std::size_t> tiffDirectoryWhole(const TIFFReader& tiff, std::size_t at)
{
    constexpr std::uint32_t stripOffsets = 273, stripByteCounts = 279, tileOffsets = 324, tileByteCounts = 325;
    if (!tiff.bytes.has(at, 2))
        return std::nullopt;
    const std::size_t count = tiff.u16(at);
    if (!tiff.bytes.has(at + 2, 12 * count + 4))
        return std::nullopt;
    std::optional<TIFFEntry> parts[4]; // strip offsets, strip counts, tile offsets, tile counts
    for (std::size_t i = 0; i < count; ++i) {
        const TIFFEntry entry = tiffEntry(tiff, at + 2 + 12 * i);
        if (!tiff.bytes.has(entry.valuesAt, std::size_t(tiffTypeBytes(entry.type)) * entry.count))
            return std::nullopt;
        const std::uint32_t tags[] = {stripOffsets, stripByteCounts, tileOffsets, tileByteCounts};
        for (int t = 0; t < 4; ++t)
            if (entry.tag == tags[t])
                parts[t] = entry;
    }
    const bool strips = parts[0] && parts[1], tiles = parts[2] && parts[3];
    if (!strips && !tiles)
        return std::nullopt; // no pixels at all
    if ((strips && !tiffPartsPresent(tiff, *parts[0], *parts[1]))
        || (tiles && !tiffPartsPresent(tiff, *parts[2], *parts[3])))
        return std::nullopt;
    return tiff.u32(at + 2 + 12 * count);
}

} // namespace

// The byte order, 42, then a chain of image file directories: every entry's
// values and every strip or tile they point to are there.
bool tiffIsWhole(const Bytes& bytes)
{
    if (!bytes.has(0, 8))
        return false;
    const TIFFReader tiff{bytes, bytes.u8(0) == 'I'};
    std::set<std::size_t> seen; // a directory chain that loops back is broken
    std::size_t at = tiff.u32(4);
    while (at != 0) {
        if (!seen.insert(at).second)
            return false;
        const std::optional<std::size_t> next = tiffDirectoryWhole(tiff, at);
        if (!next)
            return false;
        at = *next;
    }
    return !seen.empty();
}

} // namespace zuvo::wholeness
