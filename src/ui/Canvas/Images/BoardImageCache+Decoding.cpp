// Decoding one asset file into a capped, upright bitmap; runs on any thread.
#include "ui/Canvas/Images/BoardImageCache.h"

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

QSize cappedSize(QSize size)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= BoardImageCache::maxPixelSize)
        return size;
    const double scale = double(BoardImageCache::maxPixelSize) / longer;
    return QSize(std::max(1, qRound(size.width() * scale)), std::max(1, qRound(size.height() * scale)));
}

std::optional<QImage> readCapped(QImageReader& reader)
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
        if (cappedSize(size) != size)
            reader.setScaledSize(cappedSize(size));
    }
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // Formats that cannot tell their size in advance are capped afterwards.
    if (const QSize capped = cappedSize(image.size()); capped != image.size())
        image = image.scaled(capped, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Converted now, so that the first draw does not convert on the main thread.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

} // namespace

std::optional<QImage> BoardImageCache::decode(const QString& file, const std::optional<QString>& assetsFolder)
{
    try {
        if (!liesInFolder(file, assetsFolder))
            return std::nullopt;
        QImageReader byName(file);
        if (std::optional<QImage> image = readCapped(byName))
            return image;
        // A file whose extension names the wrong format may still be a picture.
        QImageReader byContent(file);
        byContent.setDecideFormatFromContent(true);
        return readCapped(byContent);
    } catch (const std::exception&) {
        return std::nullopt; // e.g. out of memory: the picture is unreadable, the canvas goes on
    }
}

} // namespace zuvo
