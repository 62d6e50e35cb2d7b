// The board menu and a library row menu stay readable whatever the desktop
// gives the application: under the desktop's own theme (run once more with a
// dark GTK theme, see tests/CMakeLists.txt) and under a dark Fusion palette,
// every icon and text of the menus stands out from the menu's background, and
// the window's frame keeps one palette in the library and on a board, while
// the other windows keep the desktop's.
#include "ui/App/AppTestFixture.h"

#include "ui/App/BackupWindow.h"

#include "ui/BoardWindow/TitleBar/BoardTitleBar.h"
#include "ui/LibraryWindow/Items/LibraryBoardMenu.h"
#include "ui/Style/ApplicationPalette.h"
#include "ui/Style/PaletteQColor.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace zuvo;
using namespace zuvo::test;

namespace {

double luminance(QRgb pixel)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast between any pixel of `area` and the background.
double strongestContrast(const QImage& image, const QRect& area, QRgb background)
{
    double best = 1.0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, contrast(image.pixel(x, y), background));
    return best;
}

QPalette darkPalette()
{
    QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x2b, 0x2b, 0x2b));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        dark.setColor(group, QPalette::Text, QColor(0xee, 0xee, 0xee));
        dark.setColor(group, QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
        dark.setColor(group, QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    }
    return dark;
}

QString screenshotPath(const QString& name)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screenshots/menus"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(name + QStringLiteral(".png"));
}

class MenuContrastTest : public AppTest {
protected:
    QPalette desktopPalette = QApplication::palette();
    QString desktopStyle = QApplication::style()->name();

    void SetUp() override {}
    void TearDown() override
    {
        AppTest::TearDown();
        QApplication::setStyle(QStyleFactory::create(desktopStyle));
        QApplication::setPalette(desktopPalette);
    }

    // What the desktop hands the application, then the start of the program.
    void start(const std::function<void()>& desktop)
    {
        if (desktop)
            desktop();
        ApplicationPalette::apply();
        AppTest::SetUp();
        main->resize(1100, 720);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }

    // Shows the menu, keeps a screenshot of it and checks each item: its icon
    // column and its text against the menu's background.
    void expectReadable(QMenu& menu, const QString& name)
    {
        menu.popup(main->mapToGlobal(QPoint(200, 150)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        drainEvents(); // the menu's posted layout and style changes
        const QImage image = menu.grab().toImage();
        image.save(screenshotPath(name));
        const QRgb background = image.pixel(image.width() - 3, image.height() / 2);
        int icons = 0;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator())
                continue;
            const QRect row = menu.actionGeometry(action);
            const int iconWidth = row.height() + 6;
            SCOPED_TRACE(action->text().toStdString());
            if (!action->icon().isNull()) {
                ++icons;
                EXPECT_GE(strongestContrast(image, QRect(row.left(), row.top(), iconWidth, row.height()), background),
                          3.0);
            }
            EXPECT_GE(strongestContrast(image, row.adjusted(iconWidth, 0, 0, 0), background), 4.5);
        }
        EXPECT_GT(icons, 0);
        menu.hide();
    }
};

} // namespace

TEST_F(MenuContrastTest, MenusAndFramesStayReadableUnderTheDesktopsThemeOrADarkFusionPalette)
{
    struct Case {
        QString name;
        std::function<void()> desktop;
    };
    const bool gtkDark = qEnvironmentVariable("GTK_THEME").contains(QStringLiteral("dark"));
    const std::vector<Case> cases = {
        {gtkDark ? QStringLiteral("gtk-dark") : QStringLiteral("desktop"),
         [gtkDark] {
             // A dark GTK theme really reached the application: it starts dark.
             if (gtkDark) {
                 EXPECT_LT(luminance(QApplication::palette().color(QPalette::Window).rgb()), 0.2);
             }
         }},
        {QStringLiteral("fusion-dark"),
         [] {
             QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
             QApplication::setPalette(darkPalette());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        start(c.desktop);
        // The library's frame follows the desktop's scheme; with a board open
        // the window is light, and back in the library it follows again.
        const Appearance desktop = ApplicationPalette::desktopAppearance();
        if (gtkDark && c.name == QLatin1String("gtk-dark")) {
            EXPECT_EQ(desktop, Appearance::dark);
        }
        const QRgb librarySurface = paletteQColor(PaletteColor::surface, desktop).rgb();
        EXPECT_EQ(main->palette().color(QPalette::Window).rgb(), librarySurface);
        main->grab().save(screenshotPath(c.name + QStringLiteral("-library")));
        library().createBoard();
        const QUuid id = *library().openBoardID();
        drainEvents(); // the palette changes the board's views posted
        EXPECT_EQ(main->palette().color(QPalette::Window).rgb(),
                  paletteQColor(PaletteColor::surface, Appearance::light).rgb());
        main->grab().save(screenshotPath(c.name + QStringLiteral("-board")));
        // That window alone: another window (the backup window) and its file
        // dialog follow the desktop meanwhile.
        {
            BackupWindow other([](QWidget* parent) { return new QLabel(QStringLiteral("Back Up"), parent); });
            QFileDialog dialog(&other);
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            other.show();
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            drainEvents();
            EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgb(), librarySurface);
            EXPECT_EQ(other.palette().color(QPalette::Window).rgb(), librarySurface);
            EXPECT_EQ(dialog.palette().color(QPalette::Window).rgb(), librarySurface);
            EXPECT_EQ(main->palette().color(QPalette::Window).rgb(),
                      paletteQColor(PaletteColor::surface, Appearance::light).rgb());
            dialog.grab().save(screenshotPath(c.name + QStringLiteral("-dialog-beside-board")));
        }

        auto* titleBar = main->rootView().detail()->findChild<BoardTitleBar*>();
        ASSERT_NE(titleBar, nullptr);
        expectReadable(*titleBar->boardMenu(), c.name + QStringLiteral("-board-menu"));

        library().closeBoard();
        drainEvents();
        EXPECT_EQ(main->palette().color(QPalette::Window).rgb(), librarySurface);
        EXPECT_EQ(paletteAppearance(), desktop);
        main->grab().save(screenshotPath(c.name + QStringLiteral("-library-again")));
        auto* rowMenu = new LibraryBoardMenu(library(), {id}, main.get());
        expectReadable(*rowMenu, c.name + QStringLiteral("-library-row-menu"));
        AppTest::TearDown();
        active = nullptr;
        QApplication::setStyle(QStyleFactory::create(desktopStyle));
        QApplication::setPalette(desktopPalette);
    }
}
