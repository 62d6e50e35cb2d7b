#include "ui/Canvas/Text/CanvasFont.h"

#include "ui/Style/BundledFonts.h"
#include "ui/Canvas/Text/MiroFontTable.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>

#include <functional>
#include <mutex>
#include <unordered_map>

namespace zuvo {

namespace {

struct KeyHash {
    std::size_t operator()(const CanvasFont::Key& key) const
    {
        std::size_t h = key.family ? qHash(*key.family) : 0x9e3779b9u;
        return h ^ (std::size_t(key.bold) << 1) ^ (std::size_t(key.italic) << 2);
    }
};

std::unordered_map<CanvasFont::Key, QFont, KeyHash>& cache()
{
    static std::unordered_map<CanvasFont::Key, QFont, KeyHash> fonts;
    return fonts;
}

// A base font without its fallbacks, and whether its face has every
// character of plain ASCII text.
struct Primary {
    QFont font;
    bool coversASCII = false;
};

std::unordered_map<CanvasFont::Key, Primary, KeyHash>& primaries()
{
    static std::unordered_map<CanvasFont::Key, Primary, KeyHash> fonts;
    return fonts;
}

// Whether the face the font draws with (not a fallback) has a glyph for each
// printable ASCII character and the ellipsis that cuts a line.
bool coversASCII(const QFont& font)
{
    const QRawFont face = QRawFont::fromFont(font);
    if (!face.isValid())
        return false;
    for (char32_t c = 0x20; c < 0x7F; ++c)
        if (!face.supportsCharacter(c))
            return false;
    return face.supportsCharacter(char32_t(0x2026));
}

// Text is measured on the canvas's worker threads too: the cache, and the
// search that fills it, are used by one thread at a time.
std::recursive_mutex& cacheMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

QFont systemFont(bool bold)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(CanvasFont::baseSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    return font;
}

} // namespace

std::optional<QFont> CanvasFont::resolve(const QString& family, Traits traits)
{
    registerBundledFonts();
    QFont request(family);
    request.setPointSizeF(baseSize);
    request.setWeight((traits & boldTrait) ? QFont::Bold : QFont::Normal);
    request.setItalic((traits & italicTrait) != 0);
    const QFontInfo matched(request);
    if (matched.family() != family)
        return std::nullopt; // Qt substituted another family
    // Name the matched face itself, so that no later match can pick another.
    QFont face = QFontDatabase::font(family, matched.styleName(), int(baseSize));
    face.setPointSizeF(baseSize);
    return face;
}

CanvasFont::Traits CanvasFont::faceTraits(const QFont& font)
{
    const QFontInfo info(font);
    Traits traits = 0;
    if (QFontDatabase::bold(info.family(), info.styleName()))
        traits |= boldTrait;
    if (QFontDatabase::italic(info.family(), info.styleName()))
        traits |= italicTrait;
    return traits;
}

std::optional<QFont> CanvasFont::cached(const Key& key)
{
    const std::lock_guard lock(cacheMutex());
    const auto it = cache().find(key);
    if (it == cache().end())
        return std::nullopt;
    return it->second;
}

void CanvasFont::store(const Key& key, const QFont& font)
{
    const std::lock_guard lock(cacheMutex());
    cache()[key] = font;
}

std::size_t CanvasFont::cacheSize()
{
    const std::lock_guard lock(cacheMutex());
    return cache().size();
}

QFont CanvasFont::baseFont(const Key& key)
{
    const std::lock_guard lock(cacheMutex()); // one search per face
    if (auto font = cached(key))
        return *font;
    const QFont font = withScriptFallbacks(search(miroFontCandidates(key.family), key.bold, key.italic));
    store(key, font);
    return font;
}

QFont CanvasFont::primaryFont(const Key& key)
{
    const std::lock_guard lock(cacheMutex());
    auto it = primaries().find(key);
    if (it == primaries().end()) {
        // The base font with the fallbacks behind its family taken away again.
        QFont font = baseFont(key);
        font.setFamilies({font.families().value(0, font.family())});
        it = primaries().emplace(key, Primary{font, coversASCII(font)}).first;
    }
    return it->second.font;
}

bool CanvasFont::primaryCoversASCII(const Key& key)
{
    const std::lock_guard lock(cacheMutex());
    primaryFont(key);
    return primaries().at(key).coversASCII;
}

const QStringList& CanvasFont::scriptFallbacks()
{
    static const QStringList families{QStringLiteral("Noto Color Emoji"), QStringLiteral("Noto Sans CJK SC")};
    return families;
}

QFont CanvasFont::withScriptFallbacks(QFont font)
{
    QStringList families{font.family()};
    for (const QString& fallback : scriptFallbacks())
        if (!families.contains(fallback))
            families.append(fallback);
    font.setFamilies(families);
    return font;
}

QFont CanvasFont::search(const QStringList& candidates, bool bold, bool italic)
{
    std::optional<QString> family;
    QFont regular;
    for (const QString& candidate : candidates) {
        if (auto font = resolve(candidate, 0)) {
            family = candidate;
            regular = *font;
            break;
        }
    }
    if (!family)
        return systemFont(bold);

    const Traits wanted = (bold ? boldTrait : 0) | (italic ? italicTrait : 0);
    if (auto exact = resolve(*family, wanted); exact && (faceTraits(*exact) & wanted) == wanted)
        return *exact;

    QFont upright = regular;
    if (bold)
        upright = resolve(*family, boldTrait).value_or(regular);
    if (!italic)
        return upright;
    // The family has no face of this slant: Qt slants the upright face itself
    // (FreeType's synthetic oblique, a shear of about 0.21).
    QFont slanted = upright;
    slanted.setItalic(true);
    return slanted;
}

} // namespace zuvo
