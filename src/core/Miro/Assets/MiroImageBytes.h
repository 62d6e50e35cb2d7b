#pragma once
// Recognising an image answer: a content type starting "image/" (whether or
// not Qt can decode the format, as with HEIC or AVIF), else bytes that Qt's
// image readers recognise or an SVG document. An empty body, or an HTML page
// (an error page labelled image/png), is never an image. A downloaded file is
// judged more strictly (checkImageFile): it must be whole.
#include <QByteArray>
#include <QString>

#include <optional>

namespace zuvo {

bool isImageData(const QByteArray& bytes, const std::optional<QString>& contentType = std::nullopt);

enum class ImageFileCheck {
    whole,      // a picture to keep
    notAnImage, // empty, a page, or bytes of no picture format its type names
    damaged,    // a picture format, but cut short or not decoding whole
};

// A file of a format ImageWholeness knows must be whole by its structure (the
// canvas asks the same), an SVG document read to its end with a positive size;
// then the picture is decoded whole where Qt reads its format and it fits the
// reader's allocation limit, so damage inside a whole file is found too. A
// type Qt cannot decode (HEIC, AVIF) is taken as it says. Slow for large
// pictures: call it off the main thread.
ImageFileCheck checkImageFile(const QString& path, const std::optional<QString>& contentType = std::nullopt);

} // namespace zuvo
