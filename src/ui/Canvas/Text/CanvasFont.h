#pragma once
// The canvas's fonts: a process-wide cache of base fonts at 12 points keyed by
// Miro font name and traits, the resolver that finds a face of one exact
// family, and the search that turns a Miro font name into a base font. Users
// re-size the cached font to the size they draw at. The cache may be used from
// several threads at once (text is measured on the canvas's worker threads).
#include <QFont>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

namespace zuvo {

struct CanvasFont {
    CanvasFont() = delete;

    // Font-descriptor trait bits.
    using Traits = unsigned;
    static constexpr Traits italicTrait = 1;
    static constexpr Traits boldTrait = 2;

    static constexpr double baseSize = 12;

    struct Key {
        std::optional<QString> family; // the item's Miro font name; none where no item font applies
        bool bold = false;
        bool italic = false;
        bool operator==(const Key&) const = default;
    };

    // A face of exactly `family` at 12 points with the wanted traits where the
    // family has them; none when the family is not installed (a substitute
    // family is refused). The result names its real face, so its traits can
    // be read with `faceTraits`.
    static std::optional<QFont> resolve(const QString& family, Traits traits);

    // The traits of the face a font really draws with (a slant or weight that
    // Qt synthesises does not count).
    static Traits faceTraits(const QFont& font);

    // Families tried, after the font's own, for characters it has no glyph
    // for: colour emoji, then the CJK faces (Han, kana and Hangul), so that
    // every script a board holds is drawn rather than shown as empty boxes.
    static const QStringList& scriptFallbacks();
    // The font with `scriptFallbacks` behind its own family.
    static QFont withScriptFallbacks(QFont font);

    // The cache, filled by its users and never cleared.
    static std::optional<QFont> cached(const Key& key);
    static void store(const Key& key, const QFont& font);
    static std::size_t cacheSize();

    // The base font for a Miro font name and flags: from the cache, or found by
    // `search` over `miroFontCandidates`, given the script fallbacks and then
    // cached.
    static QFont baseFont(const Key& key);

    // `baseFont` without the script fallbacks, and whether its own face
    // has a glyph for every printable ASCII character and the ellipsis. Text
    // of those characters and line feeds alone never reaches a fallback, so
    // it draws the same in this font; and Qt looks every family of a font up
    // again for each run of text it shapes or draws. Cached like `baseFont`.
    static QFont primaryFont(const Key& key);
    static bool primaryCoversASCII(const Key& key);

    // The search behind `baseFont`, uncached: the first installed candidate
    // family; in it the face with the wanted traits, else the bold face (or the
    // regular one) slanted when italic is wanted; the system font (bold weight
    // when bold, never slanted) when no candidate is installed.
    static QFont search(const QStringList& candidates, bool bold, bool italic);
};

} // namespace zuvo
