// Decoding one asset file into a capped, upright bitmap; runs on any thread.
// A JPEG cut short decodes without complaint, its missing part grey, so its
// markers are walked first and a file that never reaches its end is refused.
#include "ui/Canvas/Images/BoardImageCache.h"
#include "ui/Canvas/Log/CanvasLog.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <exception>

namespace zuvo {

namespace {

// Whether `file` is a regular file directly inside the folder (after resolving
// links), so that nothing listed in the assets folder can lead elsewhere.
bool liesInFolder(const QString& file, const std::optional<QString>& assetsFolder)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return false; // missing, a folder, a device or a pipe
    const QString canonical = info.canonicalFilePath();
    const QString folder = QFileInfo(assetsFolder ? *assetsFolder : info.absolutePath()).canonicalFilePath();
    return !canonical.isEmpty() && !folder.isEmpty() && QFileInfo(canonical).absolutePath() == folder;
}

bool isVector(const QImageReader& reader)
{
    const QByteArray format = reader.format();
    return format == "svg" || format == "svgz";
}

QSize cappedSize(QSize size, int maxPixels)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= maxPixels)
        return size;
    const double scale = double(maxPixels) / longer;
    return QSize(std::max(1, qRound(size.width() * scale)), std::max(1, qRound(size.height() * scale)));
}

// Whether a JPEG stream reaches its end-of-image marker: the segments are
// walked by their lengths, and the entropy-coded data after each start of scan
// is skipped up to the next marker (a 0xFF there is followed by 0x00 when it is
// data, or by a restart marker, which belongs to the scan).
bool jpegIsComplete(const uchar* bytes, std::size_t size)
{
    const auto at = [&](std::size_t i) { return bytes[i]; };
    constexpr unsigned char marker = 0xFF, startOfImage = 0xD8, endOfImage = 0xD9, startOfScan = 0xDA;
    if (size < 4 || at(0) != marker || at(1) != startOfImage)
        return false;
    std::size_t i = 2;
    while (i + 1 < size) {
        if (at(i) != marker)
            return false; // not where a marker must stand
        const unsigned char code = at(i + 1);
        if (code == marker) { // fill bytes before a marker
            ++i;
            continue;
        }
        if (code == endOfImage)
            return true;
        const bool standalone = code == 0x01 || (code >= 0xD0 && code <= 0xD7);
        if (standalone) {
            i += 2;
            continue;
        }
        if (i + 3 >= size)
            return false;
        const std::size_t length = (std::size_t(at(i + 2)) << 8) | at(i + 3);
        if (length < 2)
            return false;
        i += 2 + length;
        if (code != startOfScan)
            continue;
        while (i + 1 < size) { // the scan's data, up to the next marker of its own
            if (at(i) == marker && at(i + 1) != 0x00 && !(at(i + 1) >= 0xD0 && at(i + 1) <= 0xD7))
                break;
            ++i;
        }
    }
    return false; // the file ends before its end-of-image marker
}

bool isJPEG(QImageReader& reader) { return reader.format() == "jpeg" || reader.format() == "jpg"; }

std::optional<BoardImageCache::Decoded> readCapped(QImageReader& reader, int maxPixels)
{
    reader.setAutoTransform(true);
    // The size is read from the header; the picture itself is not decoded yet.
    const QSize size = reader.size();
    if (size.isValid()) {
        if (size.isEmpty())
            return std::nullopt;
        const bool absurd = size.width() > BoardImageCache::maxSourceSide
                            || size.height() > BoardImageCache::maxSourceSide
                            || qint64(size.width()) * size.height() > BoardImageCache::maxSourcePixels;
        if (absurd && !isVector(reader))
            return std::nullopt;
        if (cappedSize(size, maxPixels) != size)
            reader.setScaledSize(cappedSize(size, maxPixels));
    }
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    const QSize source = size.isValid() ? size : image.size();
    // Formats that cannot tell their size in advance are capped afterwards.
    if (const QSize capped = cappedSize(image.size(), maxPixels); capped != image.size())
        image = image.scaled(capped, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Converted now, so that the first draw does not convert on the main thread.
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return BoardImageCache::Decoded{std::move(image), source};
}

// Reads the picture `reader` finds; a JPEG only when it is complete.
std::optional<BoardImageCache::Decoded> readWhole(QImageReader& reader, const QString& file, int maxPixels)
{
    if (!reader.canRead())
        return std::nullopt;
    if (isJPEG(reader)) {
        // Read in one block of the file's size, not grown as it is read:
        // each step of growing a large block is a mapping made and unmapped.
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return std::nullopt;
        QByteArray bytes(in.size(), Qt::Uninitialized);
        const qint64 read = in.read(bytes.data(), bytes.size());
        if (read <= 0 || !jpegIsComplete(reinterpret_cast<const uchar*>(bytes.constData()), std::size_t(read)))
            return std::nullopt;
    }
    return readCapped(reader, maxPixels);
}

} // namespace

std::optional<QImage> BoardImageCache::decode(const QString& file, const std::optional<QString>& assetsFolder,
                                              int maxPixels)
{
    if (std::optional<Decoded> decoded = decodeSized(file, assetsFolder, maxPixels))
        return std::move(decoded->image);
    return std::nullopt;
}

std::optional<BoardImageCache::Decoded>
BoardImageCache::decodeSized(const QString& file, const std::optional<QString>& assetsFolder, int maxPixels)
{
    try {
        if (!liesInFolder(file, assetsFolder))
            return std::nullopt;
        maxPixels = std::clamp(maxPixels, 1, maxPixelSize);
        QImageReader byName(file);
        if (std::optional<Decoded> decoded = readWhole(byName, file, maxPixels))
            return decoded;
        // A file whose extension names the wrong format may still be a picture.
        QImageReader byContent(file);
        byContent.setDecideFormatFromContent(true);
        return readWhole(byContent, file, maxPixels);
    } catch (const std::exception& e) {
        // E.g. out of memory: the picture is unreadable, the canvas goes on.
        qCWarning(lcCanvas) << "A picture could not be decoded:" << e.what();
        return std::nullopt;
    }
}

} // namespace zuvo
