/*
 * Measures whether a keyboard focus ring can be seen, using the contrast of pixels taken from
 * drawn controls. luminance gives a colour's brightness, contrast turns two of them into a ratio,
 * and the ring must reach 3 somewhere along the top edge. One test compares a button grabbed
 * before and after it takes focus, another paints the ring straight onto an image, and the last
 * moves focus about to see when the overlay's ring shows. Tests that need real focus first show
 * and activate a window and wait for it, because focus arrives only in an active window.
 */
#include "ui/Style/FilledButtonStyle.h"
#include "ui/Style/FocusRingOverlay.h"
#include "ui/Style/KeyboardFocus.h"
#include "ui/Style/OutlinedButtonStyle.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/TextButtonPainting.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace zuvo;

namespace {

// Undoes the sRGB curve of each channel, then weighs them by how bright they look to the eye. The
// weights add up to 1, so black gives 0 and white 1.
double luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The lighter colour goes on top, so the order of arguments doesn't matter. Equal colours give 1,
// black and white 1.05 / 0.05 = 21.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(FocusRing, TheRingOfAFocusedTextButtonStandsOutFromItsFillAndFromWhatIsAround)
{
    const struct {
        const char* name;
        std::function<void(QPushButton&)> style;
    } looks[] = {
        {"filled (\"Create new\")", [](QPushButton& b) { FilledButtonStyle::apply(b, QStringLiteral("list-add")); }},
        {"outlined", [](QPushButton& b) { OutlinedButtonStyle::apply(b); }},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        QWidget window;
        window.setAutoFillBackground(true);
        auto* button = new QPushButton(QStringLiteral("Create new"), &window);
        look.style(*button);
        button->resize(button->sizeHint());
        button->move(10, 10);
        window.resize(200, 60);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const QImage plain = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        const QImage focused = button->grab().toImage();
        // Along the middle of the top edge, where the label does not reach.
        const int x = focused.width() / 2;
        // Taken from the picture grabbed before setFocus, one row or more below the five rows
        // searched for the ring.
        const QColor fill = plain.pixelColor(x, 6);
        const QColor around = window.palette().color(QPalette::Window);
        double againstFill = 0, againstAround = 0;
        // The two maxima are kept apart, so a ring of two tones passes when one tone stands out
        // from the fill and the other from the window.
        for (int y = 0; y < 5; ++y) {
            againstFill = std::max(againstFill, contrast(focused.pixelColor(x, y), fill));
            againstAround = std::max(againstAround, contrast(focused.pixelColor(x, y), around));
        }
        EXPECT_GE(againstFill, 3.0) << "the ring is lost in the button's fill";
        EXPECT_GE(againstAround, 3.0) << "the ring is lost in the window around the button";
    }
}

TEST(FocusRing, TheRingStandsOutOnAControlFilledWithTheAccentColour)
{
    // The Share button's look: white on the accent colour.
    QImage image(120, 36, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the background is filled before anything is painted
    // over it.
    image.fill(paletteQColor(PaletteColor::surface));
    TextButtonLook look;
    look.fill = paletteQColor(PaletteColor::accent);
    look.foreground = Qt::white;
    QPainter painter(&image);
    paintTextButton(painter, image.rect(), QStringLiteral("Share"), {}, QFont(), look);
    // Has to be read before the ring is painted; afterwards this pixel might belong to the ring.
    const QColor fill = image.pixelColor(60, 6);
    paintFocusRing(painter, QRectF(image.rect()), textButtonRadius);
    painter.end();
    double best = 0;
    for (int y = 0; y < 6; ++y)
        best = std::max(best, contrast(image.pixelColor(60, y), fill));
    EXPECT_GE(best, 3.0) << "the ring is lost in the accent fill";
}

TEST(FocusRing, TheOverlayRingsTheCoveredControlOnlyWhenTheKeyboardMovedThere)
{
    QWidget window;
    auto* covered = new QToolButton(&window);
    auto* other = new QToolButton(&window);
    for (QToolButton* b : {covered, other})
        b->setFocusPolicy(Qt::TabFocus);
    covered->setGeometry(10, 10, 36, 36);
    other->setGeometry(60, 10, 36, 36);
    FocusRingOverlay overlay([&](QWidget* w) { return w == covered; }, &window);
    window.resize(120, 60);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    covered->setFocus(Qt::MouseFocusReason);
    // The ring may not exist until it is first needed, so no ring and a hidden ring both count.
    EXPECT_TRUE(!overlay.ring() || !overlay.ring()->isVisible()) << "a click shows no ring";
    // setFocus does nothing on a widget that already has focus, so focus must leave the covered
    // button before it can come back with the Tab reason.
    other->setFocus(Qt::TabFocusReason);
    covered->setFocus(Qt::TabFocusReason);
    ASSERT_NE(overlay.ring(), nullptr);
    EXPECT_TRUE(overlay.ring()->isVisible());
    EXPECT_EQ(overlay.ring()->geometry(), covered->geometry());
    // As a tab stop of its own, the ring would take the focus it is meant to show.
    EXPECT_FALSE(overlay.ring()->focusPolicy() & Qt::TabFocus);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(overlay.ring()->isVisible()) << "a control the overlay does not cover";
}
