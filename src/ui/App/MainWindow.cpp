#include "ui/App/MainWindow.h"

#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "core/Model/Settings/AppSettings.h"
#include "ui/App/AppCommands.h"
#include "ui/App/RootView.h"
#include "ui/App/WindowPlacement.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/PanelButtonStyle.h"
#include "ui/Style/Typography.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace zuvo {

namespace {

const QSize defaultSize(1100, 720);

// The screen's available area in points. At a fractional scale Qt rounds
// the area's size up, so its last point may lie partly past the last pixel:
// that point is left out.
QRect usableArea(const QScreen& screen)
{
    QRect area = screen.availableGeometry();
    const double ratio = screen.devicePixelRatio();
    if (ratio != std::floor(ratio))
        area.adjust(0, 0, -1, -1);
    return area;
}

std::vector<WindowPlacement::Screen> availableScreens()
{
    std::vector<WindowPlacement::Screen> screens;
    // The primary screen first: it takes a window that fits no other.
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens.push_back({primary->name(), usableArea(*primary)});
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens.push_back({screen->name(), usableArea(*screen)});
    return screens;
}

} // namespace

MainWindow::MainWindow(LibraryViewModel& library, AppSettings& settings, QWidget* parent)
    : QMainWindow(parent), settings_(settings)
{
    setWindowTitle(QStringLiteral("Zuvo"));
    setMinimumSize(720, 480);
    placeOnStart();

    wordmarkBar_ = addToolBar(QStringLiteral("Wordmark"));
    wordmarkBar_->setMovable(false);
    wordmarkBar_->setFloatable(false);
    wordmarkBar_->toggleViewAction()->setEnabled(false);
    // The library's sidebar is always one click away, whatever hid it.
    sidebarToggle_ = PanelButtonStyle::makeButton(QStringLiteral("sidebar"), QStringLiteral("Hide sidebar"),
                                                  QStringLiteral("Hide sidebar"), wordmarkBar_);
    wordmarkBar_->addWidget(sidebarToggle_);
    auto* wordmark = new QLabel(QStringLiteral("zuvo"), wordmarkBar_);
    wordmark->setTextFormat(Qt::PlainText);
    wordmark->setFont(Typography::displayLarge().font);
    QPalette palette = wordmark->palette();
    palette.setColor(QPalette::WindowText, paletteQColor(PaletteColor::ink));
    wordmark->setPalette(palette);
    wordmark->setAccessibleName(QStringLiteral("zuvo"));
    wordmark->setContentsMargins(12, 0, 12, 0);
    wordmarkBar_->addWidget(wordmark);
    // Heard before the root view hears it: the board's views come into the
    // room the wordmark leaves, so that the canvas is drawn first at its size.
    connect(&library, &LibraryViewModel::openBoardIDChanged, this, &MainWindow::showWordmarkWithLibrary);

    root_ = new RootView(library, settings, this);
    setCentralWidget(root_);
    connect(sidebarToggle_, &QToolButton::clicked, root_, &RootView::toggleSidebar);
    connect(root_, &RootView::sidebarShownChanged, this, &MainWindow::refreshSidebarToggle);
    refreshSidebarToggle();
    showWordmarkWithLibrary();
}

void MainWindow::refreshSidebarToggle()
{
    const QString title = root_->isSidebarHidden() ? QStringLiteral("Show sidebar") : QStringLiteral("Hide sidebar");
    sidebarToggle_->setText(title);
    sidebarToggle_->setAccessibleName(title);
    sidebarToggle_->setToolTip(title);
}

void MainWindow::showWordmarkWithLibrary()
{
    const bool shown = !library().openBoardID().has_value();
    if (shown == !wordmarkBar_->isHidden())
        return;
    wordmarkBar_->setVisible(shown);
    // A board opens into the room the wordmark leaves: the window is laid
    // out at once, not a turn of the event loop later, so that the board's
    // views have their size before the canvas first draws. (The library, as
    // the board closes, is laid out as usual, and the closing canvas is not
    // resized on its way out.)
    if (!shown && isVisible())
        layout()->activate();
}

MainWindow::~MainWindow() = default;

LibraryViewModel& MainWindow::library() const { return root_->library(); }

void MainWindow::installMenus(AppCommands& commands) { commands.populate(*menuBar()); }

void MainWindow::placeOnStart()
{
    const std::vector<WindowPlacement::Screen> screens = availableScreens();
    const QRect savedFrame = settings_.mainWindowFrame();
    const QRect savedClient = settings_.mainWindowClient();
    // The title bar and borders the window manager put around the window last time.
    QMargins margins;
    QRect frame;
    QRect area = screens.empty() ? QRect() : screens.front().available;
    if (savedFrame.isValid() && savedClient.isValid() && savedFrame.contains(savedClient)) {
        margins = QMargins(savedClient.left() - savedFrame.left(), savedClient.top() - savedFrame.top(),
                           savedFrame.right() - savedClient.right(), savedFrame.bottom() - savedClient.bottom());
        area = WindowPlacement::areaFor(savedFrame, settings_.mainWindowScreen(), screens);
        frame = WindowPlacement::clampedToArea(savedFrame, area);
    } else {
        frame = WindowPlacement::centredOver(defaultSize, area, area);
    }
    const QSize client = frame.size().shrunkBy(margins).expandedTo(minimumSize());
    // The minimum size may have made it larger again: placed once more.
    frame = WindowPlacement::clampedToArea(QRect(frame.topLeft(), client.grownBy(margins)), area);
    resize(client);
    move(frame.topLeft()); // a top-level window's position is that of its frame
    if (settings_.mainWindowMaximized())
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::fitFrameToScreen()
{
    if (!isVisible() || isMaximized() || isFullScreen() || !screen())
        return;
    const QRect area = usableArea(*screen());
    const QRect frame = frameGeometry();
    if (area.contains(frame))
        return;
    const QMargins margins(geometry().left() - frame.left(), geometry().top() - frame.top(),
                           frame.right() - geometry().right(), frame.bottom() - geometry().bottom());
    const QRect fitted = WindowPlacement::clampedToArea(frame, area);
    resize(fitted.size().shrunkBy(margins).expandedTo(minimumSize()));
    move(fitted.topLeft());
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (framed_)
        return; // shown again after being minimised: its size is the user's
    framed_ = true;
    // The size chosen before showing could not know the title bar and
    // borders the window manager adds (nor, on a first start, how large they
    // are): once the window is framed, the frame is made to fit its screen.
    // Only then: a size the user or the program gives the window later stays
    // (but for one beyond the screen in these first moments).
    for (const int delay : {0, 250, 750, 1500})
        QTimer::singleShot(delay, this, &MainWindow::fitFrameToScreen);
}

void MainWindow::rememberGeometry()
{
    const bool maximized = isMaximized() || isFullScreen();
    const QRect client = maximized ? normalGeometry() : geometry();
    const QRect frame = frameGeometry();
    const QMargins margins(geometry().left() - frame.left(), geometry().top() - frame.top(),
                           frame.right() - geometry().right(), frame.bottom() - geometry().bottom());
    settings_.setMainWindowFrame(client.marginsAdded(margins));
    settings_.setMainWindowClient(client);
    settings_.setMainWindowScreen(screen() ? screen()->name() : QString());
    settings_.setMainWindowMaximized(maximized);
    settings_.sync();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (released_) {
        rememberGeometry();
        event->accept();
        emit closed();
        return;
    }
    // The open board is saved before the window goes; a board that cannot be
    // saved keeps the window until the user answers.
    event->ignore();
    QPointer<MainWindow> self(this);
    library().requestQuit([self] {
        if (!self)
            return;
        self->released_ = true;
        QMetaObject::invokeMethod(self.data(), &QWidget::close, Qt::QueuedConnection);
    });
}

} // namespace zuvo
