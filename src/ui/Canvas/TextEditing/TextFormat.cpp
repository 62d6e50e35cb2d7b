/*
 * Maps each inline format to fixed strings, one for people and one for icons; a value outside the
 * enum gives an empty string.
 */
#include "ui/Canvas/TextEditing/TextFormat.h"

namespace zuvo {

QString textFormatLabel(TextFormat format)
{
    switch (format) {
    case TextFormat::bold:
        return QStringLiteral("Bold");
    case TextFormat::italic:
        return QStringLiteral("Italic");
    case TextFormat::underline:
        return QStringLiteral("Underline");
    case TextFormat::strike:
        return QStringLiteral("Strikethrough");
    }
    return {};
}

// The format bar appends this word to a theme icon prefix, so changing it changes which icon is
// looked up.
QString textFormatSymbol(TextFormat format)
{
    switch (format) {
    case TextFormat::bold:
        return QStringLiteral("bold");
    case TextFormat::italic:
        return QStringLiteral("italic");
    case TextFormat::underline:
        return QStringLiteral("underline");
    case TextFormat::strike:
        return QStringLiteral("strikethrough");
    }
    return {};
}

} // namespace zuvo
