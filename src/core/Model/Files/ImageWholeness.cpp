#include "core/Model/Files/ImageWholeness.h"

#include "core/Model/Files/ImageWholeness+Formats.h"

#include <QFile>

namespace zuvo {

namespace {

ImageFormat formatOf(const wholeness::Bytes& bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return ImageFormat::jpeg;
    return ImageFormat::unknown;
}

} // namespace

ImageWholeness imageWholeness(QByteArrayView data)
{
    using namespace wholeness;
    const Bytes bytes(data);
    ImageWholeness result;
    result.format = formatOf(bytes);
    switch (result.format) {
    case ImageFormat::unknown:
        break;
    case ImageFormat::jpeg:
        result.whole = jpegIsWhole(bytes);
        break;
    }
    return result;
}

std::optional<ImageWholeness> imageFileWholeness(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read in one block of the file's size, not grown as it is read: each
    // step of growing a large block is a mapping made and unmapped.
    QByteArray bytes(file.size(), Qt::Uninitialized);
    const qint64 read = file.read(bytes.data(), bytes.size());
    if (read < 0)
        return std::nullopt;
    return imageWholeness(QByteArrayView(bytes).first(read));
}

} // namespace zuvo
