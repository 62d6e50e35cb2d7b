/*
 * Turns a font name into families to try in order. The name is reduced to a key and looked up in a
 * fixed table; a hit gives the listed families, a miss the name itself with underscores as spaces.
 * The fallback family closes the list either way.
 */
#include "ui/Canvas/Text/MiroFontTable.h"

#include <QHash>

namespace zuvo {

namespace {

const QString fallbackFamily = QStringLiteral("Noto Sans");

const QHash<QString, QStringList>& table()
{
    // Keys must be spelled as tableKey returns them, in lower-case letters and digits, or the
    // lookup can't reach them.
    static const QHash<QString, QStringList> families = {
        {"opensans", {"Open Sans"}},
        {"notosans", {"Noto Sans"}},
        {"notosansjp", {"Noto Sans JP", "Hiragino Sans"}},
        {"notosanskr", {"Noto Sans KR", "Apple SD Gothic Neo"}},
        {"notosanssc", {"Noto Sans SC", "PingFang SC"}},
        {"notosanshebrew", {"Noto Sans Hebrew", "Arial Hebrew"}},
        {"notoserifjp", {"Noto Serif JP", "Hiragino Mincho ProN"}},
        {"pretendard", {"Pretendard", "Apple SD Gothic Neo"}},
        {"plexsans", {"IBM Plex Sans"}},
        {"plexserif", {"IBM Plex Serif"}},
        {"plexmono", {"IBM Plex Mono"}},
        {"fredokaone", {"Fredoka One", "Fredoka"}},
        {"roobert", {"Roobert PRO", "Roobert"}},
        {"roobertpro", {"Roobert PRO", "Roobert"}},
        {"spoof", {"Spoof", "Fredoka"}},
        {"tiempos", {"Tiempos Text", "Noto Serif"}},
        {"tiempostext", {"Tiempos Text", "Noto Serif"}},
        {"formular", {"Formular", "Open Sans"}},
        {"lemontuesday", {"Lemon Tuesday", "Caveat"}},
        {"segoescript", {"Segoe Script", "Caveat"}},
        {"cursive", {"Segoe Script", "Caveat"}},
    };
    return families;
}

// Lower-cased, with every code point that is neither a letter nor a digit removed.
QString tableKey(const QString& name)
{
    QString key;
    // Going by code points keeps a letter outside the BMP whole, where its separate surrogates
    // would both be dropped. "Open_Sans" becomes "opensans".
    for (const char32_t c : name.toLower().toUcs4()) {
        if (QChar::isLetterOrNumber(c))
            key.append(QString::fromUcs4(&c, 1));
    }
    return key;
}

} // namespace

QStringList miroFontCandidates(const std::optional<QString>& miroName)
{
    if (!miroName || miroName->isEmpty() || *miroName == QLatin1String("None"))
        return {fallbackFamily};
    QStringList candidates;
    const auto it = table().constFind(tableKey(*miroName));
    if (it != table().constEnd()) {
        candidates = *it;
    } else {
        // Works on a copy, since replace edits in place. An unlisted "My_Font" gives "My Font",
        // then "Noto Sans".
        QString family = *miroName;
        candidates.append(family.replace(u'_', u' '));
    }
    // Entries such as "notosans" already hold the fallback, which is then not added twice.
    if (!candidates.contains(fallbackFamily))
        candidates.append(fallbackFamily);
    return candidates;
}

} // namespace zuvo
