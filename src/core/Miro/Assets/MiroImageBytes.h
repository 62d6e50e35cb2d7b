#pragma once
// Recognising an image answer: a content type starting "image/" (whether or
// not Qt can decode the format, as with HEIC or AVIF), else bytes that Qt's
// image readers recognise or an SVG document. An empty body, or an HTML page
// (an error page labelled image/png), is never an image.
#include <QByteArray>
#include <QString>

#include <optional>

namespace zuvo {

bool isImageData(const QByteArray& bytes, const std::optional<QString>& contentType = std::nullopt);
// Reads only as much of the file as recognition needs; false when unreadable.
bool isImageFile(const QString& path, const std::optional<QString>& contentType = std::nullopt);

} // namespace zuvo
