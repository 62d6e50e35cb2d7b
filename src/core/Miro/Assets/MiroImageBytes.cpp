#include "core/Miro/Assets/MiroImageBytes.h"

#include "core/Miro/Transport/MiroResponse.h"
#include "core/Model/Files/ImageWholeness.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QSize>

#include <algorithm>

namespace zuvo {

namespace {

// A markup prolog, then an HTML root or section.
bool looksLikeHTML(const QByteArray& head)
{
    static const QRegularExpression htmlStart(
        QStringLiteral(R"(^\x{FEFF}?\s*(<!--.*?-->\s*)*(<!doctype\s+html|<html[\s>]|<head[\s>]|<body[\s>]))"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    return htmlStart.match(QString::fromUtf8(head)).hasMatch();
}

bool isImageType(const std::optional<QString>& contentType)
{
    return contentType && contentType->trimmed().startsWith(QLatin1String("image/"), Qt::CaseInsensitive);
}

// Qt has a reader for the type ("image/png; charset=x" names image/png).
bool readsType(const QString& contentType)
{
    const QByteArray type = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower().toLatin1();
    return QImageReader::supportedMimeTypes().contains(type);
}

bool tooLargeToDecode(const QSize& size)
{
    const int limitMB = QImageReader::allocationLimit();
    if (limitMB <= 0 || !size.isValid())
        return false;
    const double bytes = double(size.width()) * double(size.height()) * 8; // up to 64 bits a pixel
    return bytes > double(limitMB) * 1024 * 1024;
}

bool recognised(QIODevice& device, const std::optional<QString>& contentType)
{
    const QByteArray head = device.peek(4096);
    if (head.isEmpty() || looksLikeHTML(head))
        return false;
    if (isImageType(contentType) || imageFormatOf(head) == ImageFormat::svg)
        return true;
    // Detects the format from the content only, no content type and no suffix.
    return !QImageReader::imageFormat(&device).isEmpty();
}

} // namespace

bool isImageData(const QByteArray& bytes, const std::optional<QString>& contentType)
{
    QByteArray copy = bytes; // shares the data; QBuffer wants a non-const array
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return recognised(buffer, contentType);
}

ImageFileCheck checkImageFile(const QString& path, const std::optional<QString>& contentType)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ImageFileCheck::notAnImage;
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty() || looksLikeHTML(bytes.first(std::min<qsizetype>(bytes.size(), svgProlog))))
        return ImageFileCheck::notAnImage;
    const ImageWholeness structure = imageWholeness(bytes);
    if (structure.isDamaged())
        return ImageFileCheck::damaged;
    if (structure.format == ImageFormat::svg)
        return ImageFileCheck::whole; // read to its end, with a size to draw at
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (format.isEmpty()) {
        if (structure.whole)
            return ImageFileCheck::whole; // whole, though this Qt has no reader for it
        // Bytes of no format Qt knows: an image type Qt has no reader for
        // is kept as it says; one Qt reads is wrong about these bytes.
        if (!isImageType(contentType))
            return ImageFileCheck::notAnImage;
        return readsType(*contentType) ? ImageFileCheck::notAnImage : ImageFileCheck::whole;
    }
    QImageReader reader(&buffer, format);
    // Beyond the reader's allocation limit the structure has the last word.
    if (tooLargeToDecode(reader.size()))
        return ImageFileCheck::whole;
    return reader.read().isNull() ? ImageFileCheck::damaged : ImageFileCheck::whole;
}

bool MiroResponse::isImage() const { return isImageData(data, contentType); }

} // namespace zuvo
