#include "core/Miro/Assets/MiroImageBytes.h"

#include "core/Miro/Transport/MiroResponse.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>

namespace zuvo {

namespace {

// An XML prolog (declaration, comments, doctype, whitespace) then an <svg> root.
bool looksLikeSVG(const QByteArray& head)
{
    static const QRegularExpression svgRoot(QStringLiteral(
        R"(^\x{FEFF}?\s*(<\?xml[^>]*\?>\s*)?((<!--.*?-->|<!DOCTYPE[^>]*>)\s*)*<svg[\s>/])"),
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

bool isImageFile(const QString& path, const std::optional<QString>& contentType)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return recognised(file, contentType);
}

bool MiroResponse::isImage() const
{
    return isImageData(data, contentType);
}

} // namespace zuvo
