#pragma once
// The application's icons: one table maps each icon name the windows use
// ("edit-find", "go-home", "sticky-note", ...) to a glyph of the Material Icons
// font, drawn in any colour and size. A name the table lacks is drawn as a
// small painted placeholder, so a missing entry shows instead of vanishing.
// The few shapes the font has no glyph for are drawn with paths.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <optional>

class QLabel;
class QPainter;
class QRectF;

namespace zuvo {

struct AppIcon {
    AppIcon() = delete;

    struct Glyph {
        QString ligature;     // the icon font's name for the glyph ("search")
        char32_t codepoint{}; // where the font keeps it
    };

    // The glyph of a symbol name, or none when the table has no such name.
    static std::optional<Glyph> glyph(const QString& symbolName);
    // Every symbol name in the table, in table order.
    static QStringList symbolNames();
    // Whether the symbol is one the font has no fitting glyph for and that is
    // drawn with paths instead ("shape-diamond": an upright rhombus).
    static bool isPainted(const QString& symbolName);

    // The icon font at a pixel size (registered on first use); falls back to
    // the default font when the font file is not installed.
    static QFont font(double pixelSize);
    // Whether the icon font was found and registered.
    static bool isFontAvailable();

    // Draws the symbol centred in `rect`, its glyph `pixelSize` pixels high.
    static void paint(QPainter& painter, const QRectF& rect, const QString& symbolName, const QColor& color,
                      double pixelSize);
    // A square pixmap of side `pixelSize` (device pixels follow `devicePixelRatio`).
    static QPixmap pixmap(const QString& symbolName, const QColor& color, int pixelSize, double devicePixelRatio = 1.0);
    // An icon of the symbol in one colour, for buttons and menu items; the
    // disabled mode is the same glyph at 40 % opacity.
    static QIcon icon(const QString& symbolName, const QColor& color, int pixelSize = 17);
    // Shows the symbol as the label's pixmap, drawn again whenever the
    // application's palette changes, so that a palette colour follows the
    // switch between light and dark.
    static void showOn(QLabel& label, const QString& symbolName, const QColor& color, int pixelSize);
};

} // namespace zuvo
