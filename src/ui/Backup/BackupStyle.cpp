/*
 * Turns palette colours into style sheets for the backup window's buttons and labels, and symbol
 * names into text that an icon font draws as pictures. The styling goes through css(), which
 * writes a colour as #AARRGGBB so that its alpha reaches the sheet. Colours are read at the moment
 * a function is called, so a widget already styled keeps its old ones until it is styled again.
 */
#include "ui/Backup/BackupStyle.h"

#include <QAbstractButton>
#include <QFont>
#include <QLabel>

#include <map>

namespace zuvo::backup {

QColor color(PaletteColor c)
{
    const RGBA v = paletteColor(c);
    return QColor::fromRgbF(float(v.red), float(v.green), float(v.blue), float(v.alpha));
}

namespace {

QString css(const QColor& c) { return c.name(QColor::HexArgb); }

// In the sheet %4 is the pressed fill and %5 the disabled ink and border. The disabled colour is
// secondary ink with the two alpha digits after the # replaced by 66: #ff505050, for example,
// becomes #66505050, which is 102 of 255 or 40 percent opaque.
void makeButton(QAbstractButton& button, const QString& fill, const QString& text, const QString& border)
{
    button.setMinimumHeight(34);
    button.setMaximumHeight(34);
    button.setCursor(Qt::PointingHandCursor);
    button.setStyleSheet(QStringLiteral("QAbstractButton { background: %1; color: %2; border: 1px solid %3;"
                                        " border-radius: 8px; padding: 0 16px; }"
                                        "QAbstractButton:pressed { background: %4; }"
                                        "QAbstractButton:disabled { color: %5; border-color: %5; }")
                             .arg(fill, text, border, css(color(PaletteColor::selected)),
                                  css(color(PaletteColor::inkSecondary)).replace(1, 2, QStringLiteral("66"))));
}

} // namespace

void makeOutlined(QAbstractButton& button)
{
    makeButton(button, css(color(PaletteColor::surface)), css(color(PaletteColor::ink)), css(color(PaletteColor::border)));
}

void makeFilled(QAbstractButton& button)
{
    makeButton(button, css(color(PaletteColor::ink)), css(color(PaletteColor::surface)), css(color(PaletteColor::ink)));
}

void makeSecondary(QLabel& label)
{
    // A style sheet, so the colour holds inside item views too.
    label.setStyleSheet(QStringLiteral("color: %1;").arg(css(color(PaletteColor::inkSecondary))));
}

QString symbolGlyph(const QString& symbolName)
{
    static const std::map<QString, QString> glyphs{
        {QStringLiteral("checkmark.circle"), QStringLiteral("check_circle_outline")},
        {QStringLiteral("info.circle"), QStringLiteral("info_outline")},
        {QStringLiteral("exclamationmark.triangle"), QStringLiteral("warning_amber")},
        {QStringLiteral("square.dashed"), QStringLiteral("crop_free")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("search")},
        {QStringLiteral("square"), QStringLiteral("check_box_outline_blank")},
        {QStringLiteral("minus.square.fill"), QStringLiteral("indeterminate_check_box")},
        {QStringLiteral("checkmark.square.fill"), QStringLiteral("check_box")},
    };
    // A name that is not in the table gets the help_outline glyph, so the label still shows
    // something.
    const auto found = glyphs.find(symbolName);
    return found == glyphs.end() ? QStringLiteral("help_outline") : found->second;
}

// The label's text is the glyph's name; the Material Icons font joins its letters into one icon by
// a ligature. Plain text format keeps the name from being read as markup.
QLabel* symbolLabel(const QString& symbolName, int size, QWidget* parent)
{
    auto* label = new QLabel(symbolGlyph(symbolName), parent);
    QFont font(QStringLiteral("Material Icons"));
    font.setPixelSize(size);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("symbol:") + symbolName);
    label->setAccessibleName(symbolName);
    return label;
}

} // namespace zuvo::backup
