#pragma once
// Recognising an image answer: a content type starting "image/" (whether or
// not Qt can decode the format, as with HEIC or AVIF), else bytes that Qt's
// image readers recognise or an SVG document. An empty body, or an HTML page
// (an error page labelled image/png), is never an image. A downloaded file is
// judged more strictly (checkImageFile): a format Qt reads must decode whole.
#include <QByteArray>
#include <QString>

#include <optional>

namespace zuvo {

bool isImageData(const QByteArray& bytes, const std::optional<QString>& contentType = std::nullopt);

enum class ImageFileCheck {
    whole,      // a picture to keep
    notAnImage, // empty, a page, or bytes of no picture format its type names
    damaged,    // a format Qt reads, but the picture does not decode whole
};

// Decodes the file whole when Qt reads its format (bytes recognised, or a
// type Qt has a reader for), so a picture cut short is found; a picture too
// large to decode within the reader's allocation limit is judged by its
// header. A type Qt cannot decode (HEIC, AVIF) or an SVG document is taken as
// it says. Slow for large pictures: call it off the main thread.
ImageFileCheck checkImageFile(const QString& path, const std::optional<QString>& contentType = std::nullopt);

} // namespace zuvo
