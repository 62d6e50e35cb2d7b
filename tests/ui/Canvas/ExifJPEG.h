#pragma once
// JPEG files with an EXIF orientation tag written by hand (an APP1 segment
// after APP0), for tests that check pictures are shown upright. Qt's writer
// cannot be used for this: it turns the pixels and writes no tag.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

namespace zuvo::canvastest {

inline QByteArray encodedJPEG(const QImage& image, int quality = 50)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// `image` encoded as JPEG and tagged with an EXIF orientation (1 upright, 3
// upside down, 6 to be turned a quarter clockwise to be shown, 8 a quarter
// anticlockwise).
inline QByteArray jpegWithOrientation(const QImage& image, quint16 orientation, int quality = 50)
{
    QByteArray jpeg = encodedJPEG(image, quality);
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("MM\0\x2A\0\0\0\x08", 8); // big-endian TIFF, first IFD at 8
    auto put16 = [&](quint16 v) {
        exif += char(v >> 8);
        exif += char(v & 0xFF);
    };
    auto put32 = [&](quint32 v) {
        put16(quint16(v >> 16));
        put16(quint16(v & 0xFFFF));
    };
    put16(1);      // one entry
    put16(0x0112); // Orientation
    put16(3);      // SHORT
    put32(1);      // one value
    put16(orientation);
    put16(0);
    put32(0); // no next IFD
    QByteArray segment("\xFF\xE1", 2);
    const quint16 length = quint16(exif.size() + 2);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += exif;
    // SOI, then APP0 when present (its length follows its marker).
    int at = 2;
    if (quint8(jpeg[2]) == 0xFF && quint8(jpeg[3]) == 0xE0)
        at = 4 + (quint8(jpeg[4]) << 8 | quint8(jpeg[5]));
    jpeg.insert(at, segment);
    return jpeg;
}

} // namespace zuvo::canvastest
