#pragma once
// The application's main window (at least 720 × 480) holding the root view
// and the menu bar, over a library view model that outlives it. Closing it releases the open board first: when the
// board cannot be saved the window stays until the user retries or discards. It remembers where it was and how large in
// the settings and comes back there, on the same screen and inside its available area.
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

namespace zuvo {

class AppCommands;
class AppSettings;
class LibraryViewModel;
class RootView;

class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(LibraryViewModel& library, AppSettings& settings, QWidget* parent = nullptr);
    ~MainWindow() override;

    RootView& rootView() const { return *root_; }
    // The toolbar with the wordmark, shown while the library is.
    QToolBar& wordmarkBar() const { return *wordmarkBar_; }
    // The wordmark bar's button that hides and shows the library's sidebar.
    QToolButton& sidebarToggle() const { return *sidebarToggle_; }
    LibraryViewModel& library() const;
    // Puts the application's commands into this window's menu bar.
    void installMenus(AppCommands& commands);
    // Writes the window's place, size and screen into the settings.
    void rememberGeometry();

    // Moves and shrinks the window so that its frame, title bar included,
    // lies inside its screen's available area; a maximised window is left alone.
    void fitFrameToScreen();

signals:
    // The window has let its board go and closed.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showWordmarkWithLibrary();
    void refreshSidebarToggle();
    // The remembered place, else the default size centred on the primary screen.
    void placeOnStart();

    AppSettings& settings_;
    RootView* root_ = nullptr;
    QToolBar* wordmarkBar_ = nullptr;
    QToolButton* sidebarToggle_ = nullptr;
    bool released_ = false;
    bool framed_ = false; // fitted to its screen after its first show
};

} // namespace zuvo
