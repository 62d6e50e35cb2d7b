#pragma once
// Recognising image data by its bytes: a format Qt's image readers recognise,
// or an SVG document.
#include <QByteArray>
#include <QString>

namespace zuvo {

bool isImageData(const QByteArray& bytes);
// Reads only as much of the file as recognition needs; false when unreadable.
bool isImageFile(const QString& path);

} // namespace zuvo
