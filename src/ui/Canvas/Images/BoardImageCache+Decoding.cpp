// Decoding one asset file into a capped, upright bitmap; runs on any thread.
// A picture cut short decodes without complaint, its missing part grey, so
// the file's structure is checked first and a file not whole is refused.
#include "ui/Canvas/Images/BoardImageCache.h"
#include "core/Model/Files/ImageWholeness.h"
#include "ui/Canvas/Log/CanvasLog.h"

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

// Reads the picture `reader` finds.
std::optional<BoardImageCache::Decoded> readWhole(QImageReader& reader, int maxPixels)
{
    if (!reader.canRead())
        return std::nullopt;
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
        const std::optional<ImageWholeness> wholeness = imageFileWholeness(file);
        if (!wholeness || wholeness->isDamaged())
            return std::nullopt;
        maxPixels = std::clamp(maxPixels, 1, maxPixelSize);
        QImageReader byName(file);
        if (std::optional<Decoded> decoded = readWhole(byName, maxPixels))
            return decoded;
        // A file whose extension names the wrong format may still be a picture.
        QImageReader byContent(file);
        byContent.setDecideFormatFromContent(true);
        return readWhole(byContent, maxPixels);
    } catch (const std::exception& e) {
        // E.g. out of memory: the picture is unreadable, the canvas goes on.
        qCWarning(lcCanvas) << "A picture could not be decoded:" << e.what();
        return std::nullopt;
    }
}

} // namespace zuvo
