#pragma once
// The structural test of each format the wholeness check knows, given the
// bytes of a whole file, and the bounded reads they are written with.
#include <QByteArrayView>

#include <cstddef>
#include <cstdint>

namespace zuvo::wholeness {

// Fixed-size numbers at an offset; `has` is asked before any read.
class Bytes {
public:
    explicit Bytes(QByteArrayView data) : data_(data) {}

    std::size_t size() const { return std::size_t(data_.size()); }
    bool has(std::size_t at, std::size_t count) const { return at <= size() && count <= size() - at; }
    std::uint8_t u8(std::size_t at) const { return std::uint8_t(data_[qsizetype(at)]); }
    std::uint32_t be16(std::size_t at) const { return std::uint32_t(u8(at)) << 8 | u8(at + 1); }
    std::uint32_t be32(std::size_t at) const { return be16(at) << 16 | be16(at + 2); }
    std::uint32_t le16(std::size_t at) const { return std::uint32_t(u8(at + 1)) << 8 | u8(at); }
    std::uint32_t le32(std::size_t at) const { return le16(at + 2) << 16 | le16(at); }
    bool startsWith(QByteArrayView prefix) const { return data_.startsWith(prefix); }

private:
    QByteArrayView data_;
};

bool pngIsWhole(const Bytes& bytes);
bool webpIsWhole(const Bytes& bytes);
bool gifIsWhole(const Bytes& bytes);
bool jpegIsWhole(const Bytes& bytes);
bool bmpIsWhole(const Bytes& bytes);
bool tiffIsWhole(const Bytes& bytes);
bool svgIsWhole(QByteArrayView bytes);

} // namespace zuvo::wholeness
