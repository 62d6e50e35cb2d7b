/*
 * Turns a face name and a pixel size into a font, from the registered faces or else from the
 * system font. Each accessor keeps its result in a function-local static, so a first call made
 * before the faces are registered would keep the fallback until the program ends.
 */
#include "ui/Style/Typography.h"

#include "ui/Style/BundledFonts.h"

#include <QFontDatabase>

namespace zuvo {

namespace {

// Reads what follows the last hyphen, in any case: "NotoSans-SemiBold" gives "semibold" and so
// DemiBold. A name without a hyphen is read whole, and an unknown suffix gives Normal.
QFont::Weight weightOfSuffix(const QString& postScriptName)
{
    const QString style = postScriptName.section(u'-', -1).toLower();
    if (style.startsWith(QLatin1String("semibold")))
        return QFont::DemiBold;
    if (style.startsWith(QLatin1String("bold")))
        return QFont::Bold;
    if (style.startsWith(QLatin1String("medium")))
        return QFont::Medium;
    return QFont::Normal;
}

Typography::Font makeFont(const QString& name, int size, Typography::TextStyle style)
{
    // Records the requested name, even when the font itself fell back to the system's.
    return {name, size, style, Typography::make(name, size)};
}

} // namespace

QFont Typography::make(const QString& postScriptName, int size)
{
    QFont font;
    if (auto registered = registeredFont(postScriptName)) {
        font = *registered;
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setWeight(weightOfSuffix(postScriptName));
    }
    // Set after both branches, so that it also replaces the size the system font came with.
    font.setPixelSize(size);
    return font;
}

const Typography::Font& Typography::displayLarge()
{
    static const Font font = makeFont(displayFontName(), 28, TextStyle::largeTitle);
    return font;
}

const Typography::Font& Typography::displayTitle()
{
    static const Font font = makeFont(displayFontName(), 24, TextStyle::title);
    return font;
}

const Typography::Font& Typography::displayTitle2()
{
    static const Font font = makeFont(displayFontName(), 18, TextStyle::title2);
    return font;
}

const Typography::Font& Typography::body()
{
    static const Font font = makeFont(QStringLiteral("NotoSans-Regular"), 14, TextStyle::body);
    return font;
}

const Typography::Font& Typography::bodySemibold()
{
    static const Font font = makeFont(QStringLiteral("NotoSans-SemiBold"), 14, TextStyle::body);
    return font;
}

const Typography::Font& Typography::headline()
{
    static const Font font = makeFont(QStringLiteral("NotoSans-Bold"), 14, TextStyle::headline);
    return font;
}

const Typography::Font& Typography::caption()
{
    static const Font font = makeFont(QStringLiteral("NotoSans-Medium"), 12, TextStyle::caption);
    return font;
}

} // namespace zuvo
