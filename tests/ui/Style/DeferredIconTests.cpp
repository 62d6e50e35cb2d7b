// Icons made on first use: nothing is made until the icon is drawn or
// measured, then it behaves as the icon it stands for; the application style
// hands out the toolbars' overflow arrows that way.
#include "ui/Style/ApplicationStyle.h"
#include "ui/Style/DeferredIcon.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace zuvo;

namespace {

QIcon twoSizes()
{
    QIcon icon;
    for (int side : {16, 32}) {
        QPixmap pixmap(side, side);
        pixmap.fill(side == 16 ? Qt::red : Qt::blue);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

TEST(DeferredIconTest, IsMadeOnceOnFirstUseAndThenActsAsTheMadeIcon)
{
    int made = 0;
    const QIcon deferred = deferredIcon([&] {
        ++made;
        return twoSizes();
    });
    const QIcon copy = deferred; // copies share the one made icon
    EXPECT_FALSE(deferred.isNull());
    EXPECT_EQ(made, 0);

    const QIcon made16 = twoSizes();
    EXPECT_EQ(deferred.pixmap(16).toImage(), made16.pixmap(16).toImage());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(copy.pixmap(32).toImage(), made16.pixmap(32).toImage());
    EXPECT_EQ(deferred.actualSize(QSize(64, 64)), QSize(32, 32));
    EXPECT_EQ(deferred.availableSizes(), made16.availableSizes());
    // A dense screen gets the larger pixmap, at its logical size.
    const QPixmap dense = deferred.pixmap(QSize(16, 16), 2.0);
    EXPECT_EQ(dense.size(), QSize(32, 32));
    EXPECT_EQ(dense.toImage().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(made, 1);

    QImage painted(16, 16, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    QPainter painter(&painted);
    deferred.paint(&painter, painted.rect());
    painter.end();
    EXPECT_EQ(painted.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(made, 1);
}

TEST(ApplicationStyleTest, ToolbarArrowsAreTheBaseStylesMadeWhenShown)
{
    ApplicationStyle style;
    QStyle* base = style.baseStyle();
    for (QStyle::StandardPixmap arrow :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon icon = style.standardIcon(arrow);
        EXPECT_FALSE(icon.isNull());
        EXPECT_EQ(icon.pixmap(16).toImage(), base->standardIcon(arrow).pixmap(16).toImage());
    }
    // Every other icon is the base style's as it stands.
    EXPECT_EQ(style.standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage(),
              base->standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage());
}
