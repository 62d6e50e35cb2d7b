/*
 * Creates one QAction per menu command, arranges them in the menu bar and keeps their titles and
 * enabled states in step with whatever has the focus. Commands are described in a table that add()
 * turns into actions; their handlers ask hooks_.focused for the current library, canvas or root
 * view only when triggered, or forward a MenuCommand to the focused widget. refresh() recomputes
 * the states on focus changes, updater changes, menu openings and the signals that observe()
 * subscribes to. The actions must exist before refresh() or populate() runs, which the constructor
 * ensures.
 */
#include "ui/App/AppCommands.h"

#include "core/BoardWindow/BoardViewMode.h"
#include "core/BoardWindow/BoardViewerViewModel.h"
#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/BoardWindow/Canvas/CanvasViewLink.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "ui/App/RootView.h"
#include "core/Model/Background/BackgroundJob.h"
#include "core/Model/Error.h"
#include "ui/App/AppUpdater.h"
#include "ui/App/FocusedMenuActions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QWindow>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>

namespace zuvo {

namespace {

void setShortcuts(QAction* action, const QList<QKeySequence>& keys)
{
    action->setShortcuts(keys);
    // The menus serve every window of the application, the backup window too.
    action->setShortcutContext(Qt::ApplicationShortcut);
}

// Shows the key beside the title without taking it from the focused widget,
// which handles it itself (the canvas, a text field, the boards pane).
void showKeyOnly(QAction* action, QKeySequence::StandardKey key)
{
    // Qt menus show the part after a tab in the shortcut column. The key is part of the text, so a
    // later setText() on such an action would drop it.
    action->setText(action->text() + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText));
}

} // namespace

AppCommands::AppCommands(AppUpdater& updater, Hooks hooks, QObject* parent)
    : QObject(parent), updater_(updater), hooks_(std::move(hooks))
{
    // Comes first because refresh() dereferences the action members, and the connections below can
    // call it. The updater is held by reference and has to outlive this object.
    buildActions();
    connect(qApp, &QApplication::focusChanged, this, &AppCommands::refresh);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &AppCommands::refresh);
    connect(&updater_, &AppUpdater::canCheckForUpdatesChanged, this, &AppCommands::refresh);
    refresh();
}

AppCommands::~AppCommands()
{
    // Cut by hand so that no observed object can call refresh() once the members start to be
    // destroyed.
    for (const auto& connection : observed_)
        disconnect(connection);
}

QAction* AppCommands::make(const QString& title, const std::function<void()>& run)
{
    auto* action = new QAction(title, this);
    // The object name keeps the original title even when refresh() changes the visible text, so an
    // action can still be found by it.
    action->setObjectName(title);
    connect(action, &QAction::triggered, this, [run] {
        assertMainThread();
        run();
    });
    actions_.push_back(action);
    return action;
}

// Creates the action and stores it through the pointer in the table, which is how members such as
// newBoard get their value. A key that is only shown ends the work early: registering it as a
// shortcut would take it from the focused widget.
void AppCommands::add(const Command& command)
{
    QAction* action = make(command.title, command.run);
    *command.action = action;
    const CommandKeys& keys = command.keys;
    if (keys.shownOnly) {
        showKeyOnly(action, keys.standard);
        return;
    }
    QList<QKeySequence> sequences;
    // The platform may bind several keys to one standard command; all of them are kept and come
    // first. Own keys follow unless already present, so where the platform lists Ctrl+= for
    // zooming in it is not added twice.
    if (keys.standard != QKeySequence::UnknownKey)
        sequences = QKeySequence::keyBindings(keys.standard);
    for (const QKeySequence& key : keys.own)
        if (!sequences.contains(key))
            sequences.push_back(key);
    if (keys.standard != QKeySequence::UnknownKey || !keys.own.isEmpty())
        setShortcuts(action, sequences);
}

void AppCommands::buildActions()
{
    using K = QKeySequence;
    // The focus is looked up when the command runs, not when it is built, since the action
    // outlives many focus changes. A missing hook or no focused library makes the command do
    // nothing.
    const auto onLibrary = [this](std::function<void(LibraryViewModel&)> act) {
        return [this, act] {
            if (LibraryViewModel* l = hooks_.focused ? hooks_.focused().library.data() : nullptr)
                act(*l);
        };
    };
    const auto onCanvas = [this](std::function<void(CanvasController&)> act) {
        return [this, act] {
            if (CanvasController* c = hooks_.focused ? hooks_.focused().canvas.data() : nullptr)
                act(*c);
        };
    };
    // Takes the address of the hook and reads it at the trigger, so an unset hook is simply
    // skipped. The pointers lead into hooks_, which lives as long as the actions.
    const auto hook = [](const std::function<void()>* run) {
        return [run] {
            if (*run)
                (*run)();
        };
    };
    const auto findOnFocus = [this] {
        if (hooks_.focused)
            runFind(hooks_.focused());
    };
    const auto send = [](MenuCommand command) { return [command] { sendFocusedMenuAction(command); }; };
    const auto standard = [](K::StandardKey key) { return CommandKeys{key, {}, false}; };
    const auto own = [](QList<K> keys) { return CommandKeys{K::UnknownKey, std::move(keys), false}; };
    const auto shownOnly = [](K::StandardKey key) { return CommandKeys{key, {}, true}; };

    // The first field of each row is the address of the member that add() fills. The table's order
    // is also the order of actions(), while populate() decides the order in the menus.
    std::vector<Command> commands{
        {&newBoard, QStringLiteral("New Board"), onLibrary([](LibraryViewModel& l) { l.createBoard(); }),
         standard(K::New)},
        {&importBoard, QStringLiteral("Import Board…"),
         onLibrary([](LibraryViewModel& l) { l.setIsImportingBoard(true); }), standard(K::Open)},
        {&importTable,
         QStringLiteral("Import Miro Table (CSV)…"),
         onLibrary([](LibraryViewModel& l) { l.setIsImportingTable(true); }),
         {}},
        {&pasteTable, QStringLiteral("Paste Table as Board"),
         onLibrary([this](LibraryViewModel& l) { runPasteTable(l); }),
         own({K(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_V)})},
        {&backUp, QStringLiteral("Back Up from Miro…"), hook(&hooks_.openBackupWindow), {}},
        {&quit, QStringLiteral("Quit"), hook(&hooks_.quit), standard(K::Quit)},

        // The standard keys of undo, redo and find next and previous differ
        // between desktops (Alt+Backspace, F14, F3): these keep the same keys
        // everywhere.
        {&undo, QStringLiteral("Undo"), send(MenuCommand::undo), own({K(Qt::CTRL | Qt::Key_Z)})},
        {&redo, QStringLiteral("Redo"), send(MenuCommand::redo), own({K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})},
        {&cut, QStringLiteral("Cut"), send(MenuCommand::cut), shownOnly(K::Cut)},
        {&copy, QStringLiteral("Copy"), send(MenuCommand::copy), shownOnly(K::Copy)},
        {&paste, QStringLiteral("Paste"), send(MenuCommand::paste), shownOnly(K::Paste)},
        {&deleteSelection, QStringLiteral("Delete"), send(MenuCommand::deleteSelection), {}},
        {&selectAll, QStringLiteral("Select All"), send(MenuCommand::selectAll), shownOnly(K::SelectAll)},
        {&find, QStringLiteral("Find Boards"), findOnFocus, standard(K::Find)},
        {&findNext, QStringLiteral("Find Next"), onCanvas([](CanvasController& c) { c.find().step(1); }),
         own({K(Qt::CTRL | Qt::Key_G)})},
        {&findPrevious, QStringLiteral("Find Previous"), onCanvas([](CanvasController& c) { c.find().step(-1); }),
         own({K(Qt::CTRL | Qt::SHIFT | Qt::Key_G)})},
        {&duplicate, QStringLiteral("Duplicate"), send(MenuCommand::duplicate), own({K(Qt::CTRL | Qt::Key_D)})},
    };
    const auto& modes = allBoardViewModes();
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const BoardViewMode mode = modes[i];
        // The digit follows the position: index 0 gets Ctrl+1, index 2 gets Ctrl+3. This works for
        // nine modes at most, because the key code after Key_9 is no digit, and showModes needs a
        // slot for each mode.
        commands.push_back({&showModes[i], QStringLiteral("Show ") + boardViewModeTitle(mode),
                            onCanvas([mode](CanvasController& c) { c.overview().setMode(mode); }),
                            own({K(Qt::CTRL | (Qt::Key_1 + static_cast<int>(i)))})});
    }
    commands.insert(
        commands.end(),
        {
            {&toggleSidebar,
             QStringLiteral("Hide Sidebar"),
             [this] {
                 if (RootView* root = hooks_.focused ? hooks_.focused().root.data() : nullptr)
                     root->toggleSidebar();
             },
             {}},
            {&zoomToFit, QStringLiteral("Zoom to Fit"), send(MenuCommand::zoomToFit), own({K(Qt::CTRL | Qt::Key_0)})},
            {&zoomIn,
             QStringLiteral("Zoom In"),
             send(MenuCommand::zoomIn),
             {K::ZoomIn, {K(Qt::CTRL | Qt::Key_Equal)}, false}},
            {&zoomOut, QStringLiteral("Zoom Out"), send(MenuCommand::zoomOut), standard(K::ZoomOut)},
            {&about, QStringLiteral("About Zuvo"), hook(&hooks_.about), {}},
            {&checkForUpdates, QStringLiteral("Check for Updates…"), [this] { updater_.checkForUpdates(); }, {}},
        });
    for (const Command& command : commands)
        add(command);
}

std::vector<QAction*> AppCommands::actions() const { return actions_; }

// Places the existing actions in four new menus. The menus share the actions with every other
// place that shows them, so one refresh() updates them all.
void AppCommands::populate(QMenuBar& bar)
{
    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    file->addActions({newBoard, importBoard, importTable, pasteTable});
    file->addSeparator();
    file->addAction(backUp);
    file->addSeparator();
    file->addAction(quit);

    QMenu* edit = bar.addMenu(QStringLiteral("&Edit"));
    edit->addActions({undo, redo});
    edit->addSeparator();
    edit->addActions({cut, copy, paste, deleteSelection, selectAll});
    edit->addSeparator();
    edit->addActions({find, findNext, findPrevious, duplicate});

    QMenu* view = bar.addMenu(QStringLiteral("&View"));
    for (QAction* mode : showModes)
        view->addAction(mode);
    view->addSeparator();
    view->addAction(toggleSidebar);
    view->addSeparator();
    view->addActions({zoomToFit, zoomIn, zoomOut});

    QMenu* help = bar.addMenu(QStringLiteral("&Help"));
    help->addActions({about, checkForUpdates});

    // What the user sees when a menu opens is exact, whatever changed unobserved.
    for (QMenu* menu : {file, edit, view, help})
        connect(menu, &QMenu::aboutToShow, this, &AppCommands::refresh);
}

// Takes one snapshot of the focus and derives the states from it. Actions not mentioned here, such
// as undo, redo, duplicate and the zoom commands, stay enabled whatever has the focus.
void AppCommands::refresh()
{
    const FocusedValues values = hooks_.focused ? hooks_.focused() : FocusedValues{};
    // Done on each refresh so that the subscriptions follow the focus to another library or
    // canvas.
    observe(values);
    const bool hasLibrary = values.library;
    const bool hasCanvas = values.canvas;

    for (QAction* a : {newBoard, importBoard, importTable, pasteTable, find})
        a->setEnabled(hasLibrary);
    // The title follows the branch runFind() will take: a canvas has precedence over the library.
    find->setText(hasCanvas ? QStringLiteral("Find on Board") : QStringLiteral("Find Boards"));
    // The test of hasCanvas must stay in front, as it keeps a null canvas from being dereferenced.
    const bool hasMatches = hasCanvas && !values.canvas->find().matches().empty();
    findNext->setEnabled(hasMatches);
    findPrevious->setEnabled(hasMatches);
    for (QAction* mode : showModes)
        mode->setEnabled(hasCanvas);
    toggleSidebar->setEnabled(values.root);
    toggleSidebar->setText(values.root && values.root->isSidebarHidden() ? QStringLiteral("Show Sidebar")
                                                                         : QStringLiteral("Hide Sidebar"));
    checkForUpdates->setEnabled(updater_.canCheckForUpdates());

    const std::pair<QAction*, MenuCommand> standard[] = {
        {cut, MenuCommand::cut},
        {copy, MenuCommand::copy},
        {paste, MenuCommand::paste},
        {deleteSelection, MenuCommand::deleteSelection},
        {selectAll, MenuCommand::selectAll},
    };
    // Whether an edit command is possible is asked through the same MenuCommand that its handler
    // sends.
    for (const auto& [action, name] : standard)
        action->setEnabled(canPerformFocusedMenuAction(name));
}

// Follows the values the states above read, so a change of them alone (a board
// opened by the mouse, the find bar's results) recomputes the menus.
void AppCommands::observe(const FocusedValues& values)
{
    // With the same library and canvas the existing connections still hold, so frequent calls from
    // focus changes cost only this comparison.
    if (values.library == observedLibrary_ && values.canvas == observedCanvas_)
        return;
    // Without this, objects that lost the focus would go on triggering refreshes, and coming back
    // to one would connect it a second time.
    for (const auto& connection : observed_)
        disconnect(connection);
    observed_.clear();
    observedLibrary_ = values.library;
    observedCanvas_ = values.canvas;
    if (auto* library = values.library.data()) {
        observed_.push_back(connect(library, &LibraryViewModel::openBoardIDChanged, this, &AppCommands::refresh));
        observed_.push_back(
            connect(&library->viewer(), &BoardViewerViewModel::stateChanged, this, &AppCommands::refresh));
    }
    if (auto* canvas = values.canvas.data()) {
        observed_.push_back(connect(&canvas->find(), &BoardFindViewModel::matchesChanged, this, &AppCommands::refresh));
        // Queued because destroyed is emitted in the middle of the canvas's destruction; the
        // refresh then runs from the event loop, when the canvas is gone.
        observed_.push_back(connect(canvas, &QObject::destroyed, this, &AppCommands::refresh, Qt::QueuedConnection));
    }
}

void AppCommands::runPasteTable(LibraryViewModel& library)
{
    // Both forms are handed over when present, and none stays distinct from an empty text. The
    // library does the choosing and parsing.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    std::optional<QString> html;
    std::optional<QString> plain;
    if (data && data->hasHtml())
        html = data->html();
    if (data && data->hasText())
        plain = data->text();
    // Failures end as the library's error message, since this runs inside a Qt slot and an
    // exception must not travel on into the event loop.
    try {
        library.pasteTableAsBoard(html, plain);
    } catch (const Error& e) {
        library.setErrorMessage(e.description());
    } catch (const std::exception& e) {
        library.setErrorMessage(QString::fromUtf8(e.what()));
    }
}

// Searches the board when a canvas has the focus, otherwise goes to the library's search field.
// With neither it does nothing.
void AppCommands::runFind(const FocusedValues& values)
{
    if (auto* canvas = values.canvas.data()) {
        CanvasViewLink* view = canvas->view();
        // A canvas that shows no document yet ends the command here; it does not fall back to the
        // library search.
        if (!view || !view->shownDocument())
            return;
        // The order matters: text editing ends first, then the canvas mode is selected, and only
        // then does the find bar open. The document is fetched again after editing has ended, so
        // the search gets what is shown at that point.
        view->endTextEditing(true);
        canvas->overview().setMode(BoardViewMode::canvas);
        canvas->find().present(*view->shownDocument());
        return;
    }
    if (auto* library = values.library.data()) {
        // The board is closed before the search field is asked to take the focus, so the request
        // comes when the library is no longer showing a board.
        library->closeBoard();
        library->requestSearchFocus();
    }
}

} // namespace zuvo
