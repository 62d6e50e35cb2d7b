/*
 * Names a picture's format from its leading bytes, then has the matching structural walker decide
 * whether the data is complete. A file's bytes pass from imageFileWholeness to imageWholeness,
 * which takes the answer of imageFormatOf and gives it to judge along with the same bytes. The
 * signature tests only look at the start; the walkers get the full data.
 */
#include "core/Model/Files/ImageWholeness.h"

#include "core/Model/Files/ImageWholeness+Formats.h"

#include <QFile>
#include <QRegularExpression>

namespace zuvo {

namespace {

// An XML prolog (declaration, comments, doctype, whitespace) then an <svg> root.
bool looksLikeSVG(QByteArrayView head)
{
    // Built once, at the first call, and reused. The dot matches line feeds, so a comment in the
    // prolog may span lines, and the class after "svg" keeps a root such as <svgfoo> from
    // matching.
    static const QRegularExpression svgRoot(
        QStringLiteral(R"(^\x{FEFF}?\s*(<\?xml[^>]*\?>\s*)?((<!--.*?-->|<!DOCTYPE[^>]*>)\s*)*<svg[\s>/])"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    return svgRoot.match(QString::fromUtf8(head)).hasMatch();
}

bool isTIFF(const wholeness::Bytes& bytes)
{
    // The length is given because each signature holds a zero byte, at which a view of a plain
    // literal would end: "MM" alone would then pass for TIFF.
    return bytes.startsWith(QByteArrayView("II\x2A\x00", 4)) || bytes.startsWith(QByteArrayView("MM\x00\x2A", 4));
}

bool isWebP(const wholeness::Bytes& bytes)
{
    // Bytes 4 to 7 hold the RIFF size, which differs per file, so the form name is compared from
    // byte 8.
    return bytes.startsWith("RIFF") && bytes.has(8, 4) && bytes.u8(8) == 'W' && bytes.u8(9) == 'E'
           && bytes.u8(10) == 'B' && bytes.u8(11) == 'P';
}

// "BM" and an info header of a size some version of the format has.
bool isBMP(const wholeness::Bytes& bytes)
{
    // The info header starts at byte 14 with its own size; testing it keeps a text that merely
    // begins with "BM" from passing.
    if (!bytes.startsWith("BM") || !bytes.has(14, 4))
        return false;
    const std::uint32_t header = bytes.le32(14);
    return header == 12 || header == 40 || header == 52 || header == 56 || header == 64 || header == 108
           || header == 124;
}

bool judge(ImageFormat format, QByteArrayView data)
{
    using namespace wholeness;
    const Bytes bytes(data);
    switch (format) {
    case ImageFormat::unknown:
        return false;
    case ImageFormat::png:
        return pngIsWhole(bytes);
    case ImageFormat::gif:
        return gifIsWhole(bytes);
    case ImageFormat::jpeg:
        return jpegIsWhole(bytes);
    case ImageFormat::bmp:
        return bmpIsWhole(bytes);
    case ImageFormat::webp:
        return webpIsWhole(bytes);
    case ImageFormat::tiff:
        return tiffIsWhole(bytes);
    case ImageFormat::svg:
        return svgIsWhole(data);
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return false;
}

} // namespace

ImageFormat imageFormatOf(QByteArrayView head)
{
    const wholeness::Bytes bytes(head);
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return ImageFormat::png;
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return ImageFormat::gif;
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return ImageFormat::jpeg;
    if (isBMP(bytes))
        return ImageFormat::bmp;
    if (isWebP(bytes))
        return ImageFormat::webp;
    if (isTIFF(bytes))
        return ImageFormat::tiff;
    // Tried last, after the cheap signature tests. The cut to 4096 bytes bounds the pattern's work
    // on large data, and a root beyond it gives unknown.
    if (looksLikeSVG(head.first(std::min<qsizetype>(head.size(), svgProlog))))
        return ImageFormat::svg;
    return ImageFormat::unknown;
}

ImageWholeness imageWholeness(QByteArrayView bytes)
{
    ImageWholeness result;
    result.format = imageFormatOf(bytes);
    result.whole = judge(result.format, bytes);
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
    // The file may have shrunk since its size was taken; only the bytes really read are judged,
    // not the uninitialized tail.
    return imageWholeness(QByteArrayView(bytes).first(read));
}

} // namespace zuvo
