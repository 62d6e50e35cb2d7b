#pragma once
// The application's menu commands: File, Edit, View and Help with every
// command and its shortcut. Each works on the focused window through two
// focused values, its library view model and its open board's canvas
// controller; a command is enabled exactly when it can act, and titles and
// enabled states are recomputed when the focus moves to another window or
// widget and when a value they read changes. Main thread only.
#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QMenuBar;

namespace zuvo {

class AppUpdater;
class RootView;

// What the focused window publishes to the menus.
struct FocusedValues {
    QPointer<LibraryViewModel> library;
    QPointer<CanvasController> canvas;
    // The focused main window's content, whose sidebar the View menu hides and shows.
    QPointer<RootView> root;
};

class AppCommands final : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        std::function<FocusedValues()> focused;
        std::function<void()> openBackupWindow;
        std::function<void()> quit;
        std::function<void()> about;
    };

    AppCommands(AppUpdater& updater, Hooks hooks, QObject* parent = nullptr);
    ~AppCommands() override;

    // Fills the bar with the four menus.
    void populate(QMenuBar& bar);
    // Recomputes every title and enabled state from the focused values.
    void refresh();

    // File
    QAction* newBoard = nullptr;
    QAction* importBoard = nullptr;
    QAction* importTable = nullptr;
    QAction* pasteTable = nullptr;
    QAction* backUp = nullptr;
    QAction* quit = nullptr;
    // Edit
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* cut = nullptr;
    QAction* copy = nullptr;
    QAction* paste = nullptr;
    QAction* deleteSelection = nullptr;
    QAction* selectAll = nullptr;
    QAction* find = nullptr;
    QAction* findNext = nullptr;
    QAction* findPrevious = nullptr;
    QAction* duplicate = nullptr;
    // View
    std::array<QAction*, 3> showModes{};
    QAction* toggleSidebar = nullptr;
    QAction* zoomToFit = nullptr;
    QAction* zoomIn = nullptr;
    QAction* zoomOut = nullptr;
    // Help
    QAction* about = nullptr;
    QAction* checkForUpdates = nullptr;

    // Every action, in menu order.
    std::vector<QAction*> actions() const;

private:
    // A command's keys: the platform's keys for a standard command with keys of
    // its own after them, or a standard key shown beside the title only, which
    // the focused widget handles itself (the canvas, a text field, the boards pane).
    struct CommandKeys {
        QKeySequence::StandardKey standard = QKeySequence::UnknownKey;
        QList<QKeySequence> own;
        bool shownOnly = false;
    };
    // One row of the menus' table: the member the action lands in, its title,
    // what it runs and its keys.
    struct Command {
        QAction** action;
        QString title;
        std::function<void()> run;
        CommandKeys keys;
    };

    QAction* make(const QString& title, const std::function<void()>& run);
    void add(const Command& command);
    void buildActions();
    void observe(const FocusedValues& values);
    void runPasteTable(LibraryViewModel& library);
    void runFind(const FocusedValues& values);

    AppUpdater& updater_;
    Hooks hooks_;
    std::vector<QAction*> actions_;
    std::vector<QMetaObject::Connection> observed_;
    QPointer<LibraryViewModel> observedLibrary_;
    QPointer<CanvasController> observedCanvas_;
};

} // namespace zuvo
