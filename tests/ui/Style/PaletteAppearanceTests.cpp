// The named colours in both appearances: every text, icon and focus ring
// they draw stays readable, the desktop's scheme decides which one shows, and
// switching repaints widgets' own colours and icons in the other variant.
#include "ui/Style/AppIcon.h"
#include "ui/Style/ApplicationPalette.h"
#include "ui/Style/DesktopColorScheme.h"
#include "ui/Style/PaletteQColor.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace zuvo;

namespace {

// Relative luminance, from 0 for black to 1 for white: each sRGB channel is made linear before the
// weighted sum, in which green counts most and blue least.
double luminance(const QColor& color)
{
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// White on a colour of luminance 0.18 gives 1.05 / 0.23, about 4.57, just over the 4.5 that text
// needs below. Swapping the colours changes nothing.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const char* nameOf(Appearance appearance) { return appearance == Appearance::dark ? "dark" : "light"; }

// The icon's strongest pixel against `background`.
double iconContrast(const QIcon& icon, const QColor& background)
{
    QImage image = icon.pixmap(QSize(17, 17)).toImage().convertToFormat(QImage::Format_ARGB32);
    // 1 is the lowest ratio there is, so an icon without a fully opaque pixel returns 1.
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Half-transparent edge pixels are skipped: on screen they mix with what lies below,
            // so their own colour doesn't tell how they look.
            if (pixel.alpha() == 255)
                best = std::max(best, contrast(pixel, background));
        }
    return best;
}

} // namespace

TEST(PaletteAppearance, TextIconsAndFocusRingsAreReadableInBothAppearances)
{
    using C = PaletteColor;
    const struct {
        const char* what;
        std::optional<C> foreground; // none: white
        C background;
        // The lowest ratio allowed: 4.5 for text, 3 for focus rings, and 1.3 for an outline, which
        // needs only to be noticed.
        double least;
    } pairs[] = {
        {"text on a surface", C::ink, C::surface, 4.5},
        {"text on a panel or field", C::ink, C::panel, 4.5},
        {"text on a selected row", C::ink, C::selected, 4.5},
        {"secondary text on a surface", C::inkSecondary, C::surface, 4.5},
        {"secondary text on a panel", C::inkSecondary, C::panel, 4.5},
        {"secondary text on a selected row", C::inkSecondary, C::selected, 4.5},
        {"a filled button's text", C::surface, C::ink, 4.5},
        {"white text on the accent", std::nullopt, C::accent, 4.5},
        {"the focus ring on a surface", C::accent, C::surface, 3},
        {"the focus ring on a panel", C::accent, C::panel, 3},
        {"an outline against a surface", C::border, C::surface, 1.3},
    };
    // The appearance is passed to each lookup, so both variants are measured without switching the
    // one the application shows.
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        for (const auto& pair : pairs) {
            // White stays white in both appearances, so the accent must be dark enough for it in
            // each.
            const QColor foreground = pair.foreground ? paletteQColor(*pair.foreground, appearance) : QColor(Qt::white);
            EXPECT_GE(contrast(foreground, paletteQColor(pair.background, appearance)), pair.least)
                << nameOf(appearance) << ": " << pair.what;
        }
        // Each colour is its own in each appearance, and the two differ.
        for (const PaletteColor color : allPaletteColors)
            EXPECT_NE(paletteColor(color, Appearance::light), paletteColor(color, Appearance::dark))
                << paletteColorName(color).toStdString();
    }
}

TEST(PaletteAppearance, TheDesktopsStrongestSignalDecides)
{
    const QPalette lightTheme(QColor(0x20, 0x20, 0x20), QColor(0xef, 0xef, 0xef));
    // Differs from the light theme only in its window and window text colours, so a case decided
    // by this palette is decided by those two.
    QPalette darkTheme = lightTheme;
    darkTheme.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
    darkTheme.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    const struct {
        const char* what;
        // Holds, in order, the portal's number, the GTK theme name and the theme's palette, each
        // of which may be left out. In the cases below, 1 (dark) or 2 (light) from the portal
        // settles it. With no number, a theme name that says dark wins over a light palette, and
        // the palette speaks when there is no name. With nothing told, light is the answer.
        DesktopColorScheme scheme;
        Appearance expected;
    } cases[] = {
        {"nothing told", {}, Appearance::light},
        {"the portal prefers dark", {1u, {}, lightTheme}, Appearance::dark},
        {"the portal prefers light over a dark GTK theme", {2u, "Adwaita:dark", darkTheme}, Appearance::light},
        {"the portal has no preference", {0u, {}, lightTheme}, Appearance::light},
        {"a dark GTK theme variant", {std::nullopt, "Adwaita:dark", lightTheme}, Appearance::dark},
        {"a dark GTK theme name", {std::nullopt, "Arc-Dark", std::nullopt}, Appearance::dark},
        {"a light GTK theme", {std::nullopt, "Adwaita", lightTheme}, Appearance::light},
        {"a dark theme palette", {std::nullopt, {}, darkTheme}, Appearance::dark},
        {"a light theme palette", {0u, {}, lightTheme}, Appearance::light},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.scheme.appearance(), c.expected) << c.what;
}

TEST(PaletteAppearance, SwitchingRepaintsOwnColoursAndIcons)
{
    // The variable is read as the desktop's theme, so one left over from the environment could
    // start the test in dark.
    qunsetenv("GTK_THEME");
    ApplicationPalette::apply(); // follows the (light, headless) desktop from here on
    ApplicationPalette::show(Appearance::light);
    QLabel label(QStringLiteral("Modified yesterday"));
    // A colour set on the widget itself is not replaced when the application's palette changes, so
    // the switch has to find and exchange it separately.
    QPalette own = label.palette();
    own.setColor(QPalette::WindowText, paletteQColor(PaletteColor::inkSecondary));
    label.setPalette(own);
    const QIcon icon = AppIcon::icon(QStringLiteral("edit-find"), paletteQColor(PaletteColor::ink));
    // This orange is given as a plain colour rather than a named one, to show that the switch
    // leaves such icons alone.
    const QIcon orange = AppIcon::icon(QStringLiteral("edit-find"), QColor(0xFF, 0x95, 0x00));

    ApplicationPalette::show(Appearance::dark);
    EXPECT_EQ(paletteAppearance(), Appearance::dark);
    // Every expected colour names its appearance, so the check doesn't lean on the state it is
    // testing.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), paletteQColor(PaletteColor::surface, Appearance::dark));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), paletteQColor(PaletteColor::inkSecondary, Appearance::dark));
    // The ink icon is drawn in the dark variant's ink: light on dark panels.
    EXPECT_GE(iconContrast(icon, paletteQColor(PaletteColor::panel, Appearance::dark)), 3.0);
    EXPECT_GE(iconContrast(orange, QColor(0xFF, 0x95, 0x00)), 1.0); // other colours stay as they are
    // A ratio of 1 means the same brightness; the 0.05 above it leaves room for rounding in the
    // drawing.
    EXPECT_LT(iconContrast(orange, QColor(0xFF, 0x95, 0x00)), 1.05);

    // The appearance outlives the test, so it is set back to light for the next one.
    ApplicationPalette::show(Appearance::light);
}

TEST(PaletteAppearance, ASymbolOnALabelIsDrawnAgainInTheOtherVariant)
{
    qunsetenv("GTK_THEME");
    ApplicationPalette::apply();
    ApplicationPalette::show(Appearance::light);
    QWidget window;
    auto* label = new QLabel(&window);
    // The label holds a finished pixmap, which can't change colour by itself; a new one must be
    // put there after each switch.
    AppIcon::showOn(*label, QStringLiteral("edit-find"), paletteQColor(PaletteColor::ink), 16);
    window.show();
    // Tells which ink the label shows by its contrast with that appearance's surface: ink of the
    // wrong variant would be dark on dark or light on light and stay below 4.5.
    const auto drawnIn = [&](Appearance appearance) {
        const QIcon drawn(label->pixmap());
        return iconContrast(drawn, paletteQColor(PaletteColor::surface, appearance)) >= 4.5;
    };
    EXPECT_TRUE(drawnIn(Appearance::light));
    ApplicationPalette::show(Appearance::dark);
    // The new pixmap may come on a later turn of the event loop, so the check is repeated for up
    // to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawnIn(Appearance::dark); }, 2000));
    ApplicationPalette::show(Appearance::light);
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawnIn(Appearance::light); }, 2000));
}

TEST(PaletteAppearance, TheApplicationFollowsTheDesktopLiveWhenItsThemeChanges)
{
    qunsetenv("GTK_THEME");
    ApplicationPalette::apply();
    // Starting from dark, the first step of the loop would pass without any change having been
    // followed.
    ASSERT_EQ(paletteAppearance(), Appearance::light);
    QWidget window;
    window.show();
    // The desktop switches to a dark theme and tells the windows so.
    for (const auto& [theme, expected] :
         {std::pair{"Adwaita:dark", Appearance::dark}, std::pair{"Adwaita", Appearance::light}}) {
        // Setting the variable tells nobody. The ThemeChange event sent next makes the application
        // look again, so the new value must be in place before it.
        qputenv("GTK_THEME", theme);
        QEvent change(QEvent::ThemeChange);
        QApplication::sendEvent(&window, &change);
        // The change is followed with a delay, not inside sendEvent, so the result is waited for.
        EXPECT_TRUE(QTest::qWaitFor([&] { return paletteAppearance() == expected; }, 2000)) << theme;
        EXPECT_EQ(ApplicationPalette::desktopAppearance(), expected);
        // The windows take the new palette as they handle its change.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return window.palette().color(QPalette::Window) == paletteQColor(PaletteColor::surface, expected); },
            2000));
    }
    // A window that keeps the light appearance (a board's) stays light while
    // the desktop, and every other window, turns dark.
    QWidget board;
    // The note gets the light ink by name, so the checks below can tell whether it was left alone
    // or exchanged.
    auto* note = new QLabel(QStringLiteral("Modified yesterday"), &board);
    QPalette own = note->palette();
    own.setColor(QPalette::WindowText, paletteQColor(PaletteColor::inkSecondary, Appearance::light));
    note->setPalette(own);
    board.show();
    // Keeps this one window light whatever the application shows; passing std::nullopt later ends
    // that.
    ApplicationPalette::setWindowAppearance(board, Appearance::light);
    qputenv("GTK_THEME", "Adwaita:dark");
    QEvent change(QEvent::ThemeChange);
    QApplication::sendEvent(&window, &change);
    // Waits for the application to have noticed the dark theme; before that, the board would be
    // light anyway and the checks on it would mean nothing.
    EXPECT_TRUE(QTest::qWaitFor([] { return ApplicationPalette::desktopAppearance() == Appearance::dark; }, 2000));
    EXPECT_EQ(ApplicationPalette::shownAppearance(), Appearance::dark);
    EXPECT_EQ(ApplicationPalette::appearanceOf(window), Appearance::dark);
    // Asked about a child, appearanceOf answers for the window the child is in.
    EXPECT_EQ(ApplicationPalette::appearanceOf(*note), Appearance::light);
    EXPECT_EQ(note->palette().color(QPalette::WindowText),
              paletteQColor(PaletteColor::inkSecondary, Appearance::light));
    // Let go, it follows the desktop again.
    ApplicationPalette::setWindowAppearance(board, std::nullopt);
    // Checked without waiting: letting the window go recolours its widgets within the call itself.
    EXPECT_EQ(note->palette().color(QPalette::WindowText), paletteQColor(PaletteColor::inkSecondary, Appearance::dark));
    // Holding and releasing one window leaves the application's own appearance as it was.
    EXPECT_EQ(paletteAppearance(), Appearance::dark);
    qunsetenv("GTK_THEME");
    // Reads the desktop again at once, with no event needed, so the variable has to be removed
    // first. This leaves the application light for later tests.
    ApplicationPalette::followDesktop();
    EXPECT_EQ(paletteAppearance(), Appearance::light);
}
