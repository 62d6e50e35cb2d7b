#include "core/Miro/Assets/MiroImageBytes.h"

#include "core/Miro/Transport/MiroResponse.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QSize>

namespace zuvo {

namespace {

// An XML prolog (declaration, comments, doctype, whitespace) then an <svg> root.
bool looksLikeSVG(const QByteArray& head)
{
    static const QRegularExpression svgRoot(
        QStringLiteral(R"(^\x{FEFF}?\s*(<\?xml[^>]*\?>\s*)?((<!--.*?-->|<!DOCTYPE[^>]*>)\s*)*<svg[\s>/])"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    return svgRoot.match(QString::fromUtf8(head)).hasMatch();
}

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
    if (isImageType(contentType) || looksLikeSVG(head))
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
    const QByteArray head = file.peek(4096);
    if (head.isEmpty() || looksLikeHTML(head))
        return ImageFileCheck::notAnImage;
    if (looksLikeSVG(head))
        return ImageFileCheck::whole;
    const QByteArray format = QImageReader::imageFormat(&file);
    if (format.isEmpty()) {
        // Bytes of no format Qt knows: an image type Qt has no reader for
        // is kept as it says; one Qt reads is wrong about these bytes.
        if (!isImageType(contentType))
            return ImageFileCheck::notAnImage;
        return readsType(*contentType) ? ImageFileCheck::notAnImage : ImageFileCheck::whole;
    }
    QImageReader reader(&file, format);
    if (tooLargeToDecode(reader.size()))
        return ImageFileCheck::whole; // the header was read; the pixels would not fit the limit
    return reader.read().isNull() ? ImageFileCheck::damaged : ImageFileCheck::whole;
}

bool MiroResponse::isImage() const { return isImageData(data, contentType); }

} // namespace zuvo
