#pragma once
// Whether a picture file holds all that its format declares, judged by the
// format's own structure and end marker, never by its pixel count: PNG's
// chunks up to IEND, GIF's blocks up to its trailer, JPEG's segments and scans
// up to EOI, the file size BMP declares, the chunk sizes of WebP's RIFF, the
// strips or tiles TIFF points to, an SVG document read to its end with a
// positive size. A decoder takes many cut files without complaint (the missing
// part left grey or black), and a picture too large to decode must be judged
// all the same. The canvas and the downloader ask the same question here, so a
// file one takes as whole the other does too. The format comes from the
// content, whatever the file's name or the label it arrived with.
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace zuvo {

enum class ImageFormat { unknown, png, gif, jpeg, bmp, webp, tiff, svg };

// An SVG is recognised by its root within this many bytes of prolog.
constexpr qsizetype svgProlog = 4096;

struct ImageWholeness {
    ImageFormat format = ImageFormat::unknown;
    bool whole = false; // for a known format: everything it declares is there

    // A format this check knows whose structure is cut short or broken.
    bool isDamaged() const { return format != ImageFormat::unknown && !whole; }

    bool operator==(const ImageWholeness&) const = default;
};

// The format the first bytes show: a signature, or an XML prolog leading to
// an <svg> root.
ImageFormat imageFormatOf(QByteArrayView head);
// The bytes of a whole file.
ImageWholeness imageWholeness(QByteArrayView bytes);
// The file read whole; none when it cannot be read. Reads every byte: call it
// off the main thread.
std::optional<ImageWholeness> imageFileWholeness(const QString& path);

} // namespace zuvo
