/*
 * Finds font files in the system's data folders, reads the names stored inside them and registers
 * with Qt those whose faces the system lacks. The first call for a font or the display name runs
 * this once, filling a registry keyed by PostScript name that later calls only read. Names come
 * from parsing the file's bytes directly, because the family and style found there are what the
 * font database is then asked for. Parsing checks bounds before reading, so a damaged file yields
 * fewer names or none.
 */
#include "ui/Style/BundledFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QStandardPaths>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

namespace zuvo {

namespace {

// Where the distribution's font packages put the faces we use, relative to the
// XDG data folders (fonts-noto-core, fonts-noto-extra, fonts-open-sans).
const char* const fontFolders[] = {"fonts/truetype/noto", "fonts/opentype/noto", "fonts/truetype/open-sans"};

// File names without extension; the registry's keys come from inside the files instead.
const char* const fontFaces[] = {
    "NotoSans-Regular",  "NotoSans-Italic",     "NotoSans-Medium",     "NotoSans-SemiBold",
    "NotoSans-Bold",     "NotoSans-BoldItalic", "OpenSans-Regular",    "OpenSans-Italic",
    "OpenSans-Semibold", "OpenSans-Bold",       "OpenSans-BoldItalic",
};

// ---- Reading the naming table of a TrueType / OpenType file (or collection)

struct FaceNames {
    QString postScript;
    QString family; // typographic family when present ("Noto Sans", not "Noto Sans SemiBold")
    QString style;  // typographic subfamily when present ("SemiBold")
};

// Reads big-endian numbers from bytes it only refers to, so the array must outlive the reader. The
// read methods check nothing: call has() for the range first.
class SfntReader {
public:
    explicit SfntReader(const QByteArray& data) : data_(data) {}

    bool has(std::size_t offset, std::size_t length) const
    {
        const auto size = static_cast<std::size_t>(data_.size());
        // Subtracting avoids the overflow that offset + length could cause. With 100 bytes, offset
        // 90 and length 20, it compares 20 with 10 and refuses.
        return offset <= size && length <= size - offset;
    }
    std::uint32_t u16(std::size_t offset) const { return (byte(offset) << 8) | byte(offset + 1); }
    std::uint32_t u32(std::size_t offset) const { return (u16(offset) << 16) | u16(offset + 2); }
    const char* at(std::size_t offset) const { return data_.constData() + offset; }

private:
    std::uint32_t byte(std::size_t offset) const { return static_cast<unsigned char>(data_[qsizetype(offset)]); }
    const QByteArray& data_;
};

// Packs four characters in the order u32() reads them, so "name" is 0x6E616D65. The array size of
// 5 counts the literal's closing zero.
constexpr std::uint32_t tag(const char (&t)[5])
{
    return (std::uint32_t(std::uint8_t(t[0])) << 24) | (std::uint32_t(std::uint8_t(t[1])) << 16)
           | (std::uint32_t(std::uint8_t(t[2])) << 8) | std::uint32_t(std::uint8_t(t[3]));
}

QString decodeName(const SfntReader& in, std::size_t offset, std::size_t length, std::uint32_t platform)
{
    if (platform == 1) // Macintosh, Roman: names of Latin fonts are ASCII
        return QString::fromLatin1(in.at(offset), qsizetype(length));
    QString text;
    text.reserve(qsizetype(length / 2));
    // The other platforms store big-endian UTF-16. An odd last byte is dropped: a length of 5
    // gives two code units.
    for (std::size_t i = 0; i + 1 < length; i += 2)
        text.append(QChar(char16_t(in.u16(offset + i))));
    return text;
}

// The names with `nameID`, preferring Windows English, then any Windows or
// Unicode entry, then Macintosh.
FaceNames readNames(const SfntReader& in, std::size_t table, std::size_t tableLength)
{
    FaceNames names;
    if (tableLength < 6 || !in.has(table, tableLength))
        return names;
    const std::uint32_t count = in.u16(table + 2);
    // String offsets in the records count from this storage area, which itself is given relative
    // to the table's start.
    const std::size_t strings = table + in.u16(table + 4);
    // Indexed by name ID; 17 is the highest one used below.
    QString best[18];
    int rank[18] = {};
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t record = table + 6 + std::size_t(i) * 12;
        if (!in.has(record, 12) || record + 12 > table + tableLength)
            break;
        const std::uint32_t platform = in.u16(record);
        const std::uint32_t language = in.u16(record + 4);
        const std::uint32_t nameID = in.u16(record + 6);
        const std::size_t length = in.u16(record + 8);
        const std::size_t offset = strings + in.u16(record + 10);
        // One bad record is skipped and the rest are still read, whereas a record outside the
        // table ends the loop.
        if (nameID >= 18 || !in.has(offset, length))
            continue;
        int r = 0;
        if (platform == 3)
            r = language == 0x409 ? 4 : 3;
        else if (platform == 0)
            r = 2;
        else if (platform == 1 && in.u16(record + 2) == 0)
            r = 1;
        // Strictly greater, so the first of equally ranked entries stays, and an entry of rank 0
        // (an unknown platform, or Macintosh in another script) is never taken.
        if (r > rank[nameID]) {
            rank[nameID] = r;
            best[nameID] = decodeName(in, offset, length, platform);
        }
    }
    names.postScript = best[6];
    // IDs 16 and 17 are the typographic names; many fonts carry only the plain ones, 1 and 2.
    names.family = best[16].isEmpty() ? best[1] : best[16];
    names.style = best[17].isEmpty() ? best[2] : best[17];
    return names;
}

std::vector<FaceNames> readFaces(const QString& fontFile)
{
    QFile file(fontFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the table directory and the naming table are read: mapped, the
    // rest of the file is never touched.
    const qint64 size = file.size();
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    // fromRawData copies nothing, so the mapping, and with it the open file, must last as long as
    // data is read. The names returned are copies. If mapping fails, the whole file is read
    // instead.
    const QByteArray data = mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size))
                                   : file.readAll();
    const SfntReader in(data);
    if (!in.has(0, 12))
        return {};
    std::vector<std::size_t> fonts;
    if (in.u32(0) == tag("ttcf")) {
        const std::uint32_t count = in.u32(8);
        // The count comes from the file, so the bounds check also ends the loop when it claims
        // more fonts than the data holds.
        for (std::uint32_t i = 0; i < count && in.has(12 + std::size_t(i) * 4, 4); ++i)
            fonts.push_back(in.u32(12 + std::size_t(i) * 4));
    } else {
        fonts.push_back(0);
    }
    std::vector<FaceNames> faces;
    for (const std::size_t font : fonts) {
        if (!in.has(font, 12))
            continue;
        const std::uint32_t tables = in.u16(font + 4);
        for (std::uint32_t t = 0; t < tables; ++t) {
            // Directory entries are 16 bytes each after a 12-byte header: entry 2 of a font at 0
            // starts at 44.
            const std::size_t record = font + 12 + std::size_t(t) * 16;
            if (!in.has(record, 16))
                break;
            if (in.u32(record) != tag("name"))
                continue;
            // Table offsets count from the start of the file, even for a font inside a collection,
            // so the font's own offset is not added.
            FaceNames names = readNames(in, in.u32(record + 8), in.u32(record + 12));
            // A face without a PostScript name is dropped, as the registry could not key it.
            if (!names.postScript.isEmpty())
                faces.push_back(std::move(names));
            break;
        }
    }
    return faces;
}

// ---- Registration

struct Registry {
    QString displayName;
    QHash<QString, FaceNames> faces; // by PostScript name
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// Lists every .ttf match before any .otf one, each in the order of the face table; this order
// decides which name pickDisplayFontName meets first.
QStringList bundledFontFiles()
{
    QStringList files;
    for (const char* extension : {".ttf", ".otf"}) {
        for (const char* face : fontFaces) {
            for (const char* folder : fontFolders) {
                const QString relative = QString::fromLatin1(folder) + u'/' + QLatin1String(face)
                                         + QLatin1String(extension);
                const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative);
                if (!path.isEmpty()) {
                    files.append(path);
                    // Leaves only the folder loop: the first folder wins for this extension, but
                    // the same face may still be added as .otf.
                    break;
                }
            }
        }
    }
    return files;
}

// Whether the system's fonts have every face of a file already, as they have
// when the files come from the system's own font folders: registering them
// once more would read and scan each file a second time, at start-up.
bool isInstalled(const std::vector<FaceNames>& faces)
{
    // all_of is true for an empty list, so without the first test a file whose names could not be
    // read would count as installed and never reach Qt.
    return !faces.empty() && std::all_of(faces.begin(), faces.end(), [](const FaceNames& face) {
        return QFontDatabase::styles(face.family).contains(face.style);
    });
}

} // namespace

void registerBundledFonts()
{
    static std::once_flag once;
    // Concurrent callers wait here until the registry is filled. Nothing inside may call
    // displayFontName or registeredFont, which would enter the same flag again and deadlock.
    std::call_once(once, [] {
        Registry& reg = registry();
        QStringList names;
        for (const QString& path : bundledFontFiles()) {
            std::vector<FaceNames> faces = readFaces(path);
            if (!isInstalled(faces))
                QFontDatabase::addApplicationFont(path); // a failure leaves the face unavailable
            for (FaceNames& face : faces) {
                names.append(face.postScript);
                // Faces are recorded whether or not Qt accepted the file, and a later file with
                // the same PostScript name replaces the earlier entry.
                reg.faces.insert(face.postScript, std::move(face));
            }
        }
        reg.displayName = pickDisplayFontName(names);
    });
}

QString displayFontName()
{
    registerBundledFonts();
    return registry().displayName;
}

QString pickDisplayFontName(const QStringList& postScriptNames)
{
    for (const QString& name : postScriptNames) {
        if (name.contains(QLatin1String("roobert"), Qt::CaseInsensitive)
            && name.toLower().endsWith(QLatin1String("medium")))
            return name;
    }
    // Returned without checking that the list holds it, so registeredFont may still find no such
    // face.
    return QStringLiteral("NotoSans-SemiBold");
}

// Only parses the file; neither the registry nor Qt's font database is touched.
QStringList postScriptNames(const QString& fontFile)
{
    QStringList names;
    for (const FaceNames& face : readFaces(fontFile))
        names.append(face.postScript);
    return names;
}

std::optional<QFont> registeredFont(const QString& postScriptName)
{
    registerBundledFonts();
    const auto it = registry().faces.constFind(postScriptName);
    if (it == registry().faces.constEnd())
        return std::nullopt;
    // A recorded face may have failed to register. Without this check, QFontDatabase::font would
    // hand back a substitute instead of reporting that the face is absent.
    if (!QFontDatabase::styles(it->family).contains(it->style))
        return std::nullopt;
    return QFontDatabase::font(it->family, it->style, 12);
}

} // namespace zuvo
