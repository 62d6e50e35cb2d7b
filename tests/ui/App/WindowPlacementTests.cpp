// Where the main window and the backup window go: the rectangle rules alone,
// then the windows that use them, remembering and restoring the main window.
#include "AppTestFixture.h"

#include "ui/App/AboutBox.h"
#include "ui/App/BackupWindow.h"
#include "ui/App/WindowPlacement.h"
#include "ui/Style/DialogSizing.h"

#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>

using namespace zuvo;
using namespace zuvo::test;

// A frame that fits keeps its size and is only moved, by as little as brings it inside. A frame
// larger than the area is cut down to it.
TEST(WindowPlacementTest, FramesAreClampedIntoTheArea)
{
    // The area ends at 1600 across and at 30 + 970 = 1000 down. So a frame 700 high can start no
    // lower than 300, and one 800 wide no further right than 800.
    const QRect area(0, 30, 1600, 970);
    const struct {
        const char* what;
        QRect frame;
        QRect placed;
    } cases[] = {
        {"inside stays", QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},
        {"below the bottom moves up", QRect(100, 337, 800, 700), QRect(100, 300, 800, 700)},
        {"above the top moves down", QRect(100, 0, 800, 600), QRect(100, 30, 800, 600)},
        {"off to the right moves left", QRect(5000, 100, 800, 600), QRect(800, 100, 800, 600)},
        {"off to the left moves right", QRect(-900, 100, 800, 600), QRect(0, 100, 800, 600)},
        {"too large shrinks", QRect(-10, -10, 2000, 1200), QRect(0, 30, 1600, 970)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowPlacement::clampedToArea(c.frame, area), c.placed) << c.what;
}

// The order of choice is the screen's name, then the largest overlap, then the first screen. In
// the second check the frame runs from 1500 to 2300, with 100 pixels on the left screen and 700 on
// the right one, so the right one wins.
TEST(WindowPlacementTest, ARememberedFrameGoesBackToItsScreen)
{
    const std::vector<WindowPlacement::Screen> screens{{"left", QRect(0, 0, 1600, 1000)},
                                                       {"right", QRect(1600, 0, 1920, 1080)}};
    // The frame lies wholly on the left screen, yet the remembered name decides.
    EXPECT_EQ(WindowPlacement::areaFor(QRect(100, 100, 800, 600), "right", screens), screens[1].available);
    // The named screen is gone: the one holding most of the frame.
    EXPECT_EQ(WindowPlacement::areaFor(QRect(1500, 100, 800, 600), "gone", screens), screens[1].available);
    // Nowhere on any screen: the first (primary) one.
    EXPECT_EQ(WindowPlacement::areaFor(QRect(9000, 9000, 800, 600), "", screens), screens[0].available);
    // Pulled back to the far corner: 1600 - 800 = 800 across and 1000 - 600 = 400 down.
    EXPECT_EQ(WindowPlacement::clampedToArea(QRect(9000, 9000, 800, 600), screens[0].available),
              QRect(800, 400, 800, 600));
}

TEST(WindowPlacementTest, ANewWindowIsCentredOverAnotherInsideTheArea)
{
    // QRect::bottom() is the top plus the height less one, so a window that ends flush with this
    // area gives 999. In the second check plain centring would put the top at 620; it has to move
    // up to 320.
    const QRect area(0, 0, 1600, 1000);
    // Half the difference in size is added to the other window's corner: 250 + (1100 - 800) / 2 =
    // 400 and 140 + (720 - 680) / 2 = 160.
    EXPECT_EQ(WindowPlacement::centredOver(QSize(800, 680), QRect(250, 140, 1100, 720), area),
              QRect(400, 160, 800, 680));
    // Over a window near the bottom edge: moved up to stay whole.
    EXPECT_EQ(WindowPlacement::centredOver(QSize(800, 680), QRect(250, 600, 1100, 720), area).bottom(), 999);
    // Larger than the screen: shrunk to it.
    EXPECT_EQ(WindowPlacement::centredOver(QSize(2000, 1200), QRect(0, 0, 100, 100), area), area);
}

TEST_F(AppTest, TheMainWindowComesBackWhereItWasAndInsideTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    main->show();
    // Just above the window's minimum of 720 by 480, so that the minimum does not change the size
    // asked for.
    const QRect placed(area.left() + 20, area.top() + 10, 730, 490);
    main->setGeometry(placed);
    main->rememberGeometry();
    {
        // The second window shares nothing with the first but the service and the settings, so the
        // position can only have come through the settings.
        LibraryViewModel model(service, settings, offlinePasteModelFactory());
        MainWindow again(model, settings);
        again.show();
        EXPECT_EQ(again.geometry(), placed);
    }
    // A frame left on a screen that is gone comes back inside this one.
    const QRect client(area.right() + 4000, area.bottom() + 3000, 740, 500);
    // Framed as this platform frames the main window.
    const QRect inner = main->geometry(), outer = main->frameGeometry();
    // The width of the window's border on each side. Both rectangles count their right and bottom
    // edges the same way, so the differences are exact.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    // Frame and client area are stored as a matching pair, the frame being the client area grown
    // by the border. Neither the place nor the screen's name fits a present screen, which leaves
    // the primary one.
    settings.setMainWindowFrame(client.marginsAdded(frame));
    settings.setMainWindowClient(client);
    settings.setMainWindowScreen("a screen that is gone");
    LibraryViewModel model(service, settings, offlinePasteModelFactory());
    MainWindow moved(model, settings);
    moved.show();
    EXPECT_TRUE(area.contains(moved.frameGeometry()))
        << moved.frameGeometry().x() << "," << moved.frameGeometry().y() << " " << moved.frameGeometry().width() << "x"
        << moved.frameGeometry().height() << " in " << area.width() << "x" << area.height();
    // The window is moved but not shrunk: the remembered client size survives.
    EXPECT_EQ(moved.size(), QSize(740, 500));
}

TEST_F(AppTest, TheBackupWindowOpensCentredOverTheMainWindow)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    main->setGeometry(area.left() + 10, area.top() + 10, 720, 480);
    main->show();
    // Set before open(), since the window is placed over its anchor as it opens.
    backup.setAnchor(main.get());
    backup.open();
    ASSERT_NE(backup.window(), nullptr);
    const QRect frame = backup.window()->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    // Centred over the main window wherever the screen leaves room.
    const QPoint centre = main->frameGeometry().center();
    // The expected place is worked out from the size the window really has, so the test holds for
    // any border or content size. The clamping in centredOver() covers a small screen.
    const QRect centred = WindowPlacement::centredOver(frame.size(), main->frameGeometry(), area);
    EXPECT_EQ(frame, centred) << centre.x() << "," << centre.y();
    backup.window()->close();
}

TEST(AboutBoxTest, NamesTheApplicationItsVersionAndWhatItIs)
{
    // Exactly three numbers with dots between them: "1.2.3" passes, "1.2" and "1.2.3-beta" do not.
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(AboutBox::version()).hasMatch())
        << AboutBox::version().toStdString();
    // Made without a parent, so the test owns the box and has to delete it.
    std::unique_ptr<QMessageBox> box(AboutBox::make(nullptr));
    EXPECT_EQ(box->windowTitle(), "About Zuvo");
    EXPECT_EQ(box->text(), "Zuvo");
    // Empty parts are skipped, so a blank line between the version and the description does not
    // count as a line.
    const QStringList lines = box->informativeText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Version " + AboutBox::version());
    EXPECT_FALSE(lines[1].isEmpty());
    box->show();
    // Measured after show(), because a message box works out its final size as it is shown.
    EXPECT_GE(box->width(), titleBarWidth(box->windowTitle()));
    EXPECT_GE(box->width(), 380);
}
