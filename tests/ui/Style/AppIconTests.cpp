// A symbol icon as buttons ask for it on every paint: drawn once for each
// size, scale and mode, and drawn again when the appearance changes its colour.
#include "ui/Style/AppIcon.h"
#include "ui/Style/ApplicationPalette.h"
#include "ui/Style/PaletteQColor.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace zuvo;

namespace {

// The colour of the icon's most opaque pixel.
QColor strongestPixel(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // Starts at alpha 0 and gives way only to a higher alpha, so of equally opaque pixels the
    // first in row order wins.
    QColor best(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > best.alpha())
                best = image.pixelColor(x, y);
    return best;
}

} // namespace

TEST(AppIconQIcon, EachSizeScaleAndModeIsDrawnOnce)
{
    ApplicationPalette::show(Appearance::light);
    const QIcon icon = AppIcon::icon(QStringLiteral("edit-find"), QColor(0xFF, 0x95, 0x00));
    const QPixmap first = icon.pixmap(QSize(17, 17));
    // Equal cache keys mean the same pixmap data, so the second request was served without drawing
    // again.
    EXPECT_EQ(icon.pixmap(QSize(17, 17)).cacheKey(), first.cacheKey());

    const struct {
        const char* what;
        QSize size;
        qreal scale;
        QIcon::Mode mode;
        QSize device; // the pixmap's size in device pixels
    } others[] = {
        {"a smaller size", QSize(12, 12), 1.0, QIcon::Normal, QSize(12, 12)},
        {"a larger scale", QSize(17, 17), 2.0, QIcon::Normal, QSize(34, 34)},
        {"the disabled mode", QSize(17, 17), 1.0, QIcon::Disabled, QSize(17, 17)},
    };
    for (const auto& c : others) {
        const QPixmap drawn = icon.pixmap(c.size, c.scale, c.mode);
        EXPECT_NE(drawn.cacheKey(), first.cacheKey()) << c.what;
        // The size counts device pixels: 17 logical pixels at scale 2 make 34.
        EXPECT_EQ(drawn.size(), c.device) << c.what;
        EXPECT_EQ(icon.pixmap(c.size, c.scale, c.mode).cacheKey(), drawn.cacheKey()) << c.what;
    }
    // The disabled icon is told by its fainter strongest pixel, not by its colour.
    EXPECT_LT(strongestPixel(icon.pixmap(QSize(17, 17), 1.0, QIcon::Disabled)).alpha(), strongestPixel(first).alpha());
}

TEST(AppIconQIcon, ANamedColourIsDrawnAgainInTheOtherAppearance)
{
    ApplicationPalette::show(Appearance::light);
    // One QIcon is kept through both switches, as a button would keep it; only what it draws may
    // change.
    const QIcon icon = AppIcon::icon(QStringLiteral("edit-find"), paletteQColor(PaletteColor::ink));
    const QColor light = strongestPixel(icon.pixmap(QSize(17, 17)));
    // rgb() leaves out alpha, so a strongest pixel that is not fully opaque can still match.
    EXPECT_EQ(light.rgb(), paletteQColor(PaletteColor::ink, Appearance::light).rgb());

    ApplicationPalette::show(Appearance::dark);
    const QColor dark = strongestPixel(icon.pixmap(QSize(17, 17)));
    // The appearance is shared by the whole application, so light is put back for the tests that
    // follow; the last check also shows that the icon turns back.
    ApplicationPalette::show(Appearance::light);
    EXPECT_EQ(dark.rgb(), paletteQColor(PaletteColor::ink, Appearance::dark).rgb());
    EXPECT_EQ(strongestPixel(icon.pixmap(QSize(17, 17))).rgb(), light.rgb());
}
