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

bool recognised(QIODevice& device)
{
    const QByteArray head = device.peek(4096);
    if (head.isEmpty())
        return false;
    if (looksLikeSVG(head))
        return true;
    // Detects the format from the content only, no content type and no suffix.
    return !QImageReader::imageFormat(&device).isEmpty();
}

} // namespace

bool isImageData(const QByteArray& bytes)
{
    QByteArray copy = bytes; // shares the data; QBuffer wants a non-const array
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return recognised(buffer);
}

bool isImageFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return recognised(file);
}

bool MiroResponse::isImage() const
{
    return isImageData(data);
}

} // namespace zuvo
