#include "ui/App/AppCommands.h"

#include "core/BoardWindow/BoardViewMode.h"
#include "core/BoardWindow/BoardViewerViewModel.h"
#include "core/BoardWindow/Canvas/CanvasController.h"
#include "core/BoardWindow/Canvas/CanvasViewLink.h"
#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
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
#include <QThread>

namespace zuvo {

namespace {

void assertMainThread()
{
    Q_ASSERT(QThread::currentThread() == qApp->thread());
}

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
    action->setText(action->text() + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText));
}

} // namespace

AppCommands::AppCommands(AppUpdater& updater, Hooks hooks, QObject* parent)
    : QObject(parent), updater_(updater), hooks_(std::move(hooks))
{
    buildActions();
    connect(qApp, &QApplication::focusChanged, this, &AppCommands::refresh);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &AppCommands::refresh);
    connect(&updater_, &AppUpdater::canCheckForUpdatesChanged, this, &AppCommands::refresh);
    refresh();
}

AppCommands::~AppCommands()
{
    for (const auto& connection : observed_)
        disconnect(connection);
}

QAction* AppCommands::make(const QString& title, const std::function<void()>& run)
{
    auto* action = new QAction(title, this);
    action->setObjectName(title);
    connect(action, &QAction::triggered, this, [run] {
        assertMainThread();
        run();
    });
    actions_.push_back(action);
    return action;
}

QAction* AppCommands::makeSending(const QString& title, MenuCommand command)
{
    return make(title, [command] { sendFocusedMenuAction(command); });
}

void AppCommands::buildActions()
{
    auto library = [this]() -> LibraryViewModel* { return hooks_.focused ? hooks_.focused().library.data() : nullptr; };
    auto canvas = [this]() -> CanvasController* { return hooks_.focused ? hooks_.focused().canvas.data() : nullptr; };

    newBoard = make(QStringLiteral("New Board"), [library] {
        if (auto* l = library())
            l->createBoard();
    });
    setShortcuts(newBoard, {QKeySequence(Qt::CTRL | Qt::Key_N)});
    importBoard = make(QStringLiteral("Import Board…"), [library] {
        if (auto* l = library())
            l->setIsImportingBoard(true);
    });
    setShortcuts(importBoard, {QKeySequence(Qt::CTRL | Qt::Key_O)});
    importTable = make(QStringLiteral("Import Miro Table (CSV)…"), [library] {
        if (auto* l = library())
            l->setIsImportingTable(true);
    });
    pasteTable = make(QStringLiteral("Paste Table as Board"), [this, library] {
        if (auto* l = library())
            runPasteTable(*l);
    });
    setShortcuts(pasteTable, {QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_V)});
    backUp = make(QStringLiteral("Back Up from Miro…"), [this] {
        if (hooks_.openBackupWindow)
            hooks_.openBackupWindow();
    });
    quit = make(QStringLiteral("Quit"), [this] {
        if (hooks_.quit)
            hooks_.quit();
    });
    setShortcuts(quit, {QKeySequence(QKeySequence::Quit)});

    undo = makeSending(QStringLiteral("Undo"), MenuCommand::undo);
    setShortcuts(undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    redo = makeSending(QStringLiteral("Redo"), MenuCommand::redo);
    setShortcuts(redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    cut = makeSending(QStringLiteral("Cut"), MenuCommand::cut);
    showKeyOnly(cut, QKeySequence::Cut);
    copy = makeSending(QStringLiteral("Copy"), MenuCommand::copy);
    showKeyOnly(copy, QKeySequence::Copy);
    paste = makeSending(QStringLiteral("Paste"), MenuCommand::paste);
    showKeyOnly(paste, QKeySequence::Paste);
    deleteSelection = makeSending(QStringLiteral("Delete"), MenuCommand::deleteSelection);
    selectAll = makeSending(QStringLiteral("Select All"), MenuCommand::selectAll);
    showKeyOnly(selectAll, QKeySequence::SelectAll);
    find = make(QStringLiteral("Find Boards"), [this] {
        if (hooks_.focused)
            runFind(hooks_.focused());
    });
    setShortcuts(find, {QKeySequence(Qt::CTRL | Qt::Key_F)});
    findNext = make(QStringLiteral("Find Next"), [canvas] {
        if (auto* c = canvas())
            c->find().step(1);
    });
    setShortcuts(findNext, {QKeySequence(Qt::CTRL | Qt::Key_G)});
    findPrevious = make(QStringLiteral("Find Previous"), [canvas] {
        if (auto* c = canvas())
            c->find().step(-1);
    });
    setShortcuts(findPrevious, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)});
    duplicate = makeSending(QStringLiteral("Duplicate"), MenuCommand::duplicate);
    setShortcuts(duplicate, {QKeySequence(Qt::CTRL | Qt::Key_D)});

    const auto& modes = allBoardViewModes();
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const BoardViewMode mode = modes[i];
        showModes[i] = make(QStringLiteral("Show ") + boardViewModeTitle(mode), [canvas, mode] {
            if (auto* c = canvas())
                c->overview().setMode(mode);
        });
        setShortcuts(showModes[i], {QKeySequence(Qt::CTRL | (Qt::Key_1 + static_cast<int>(i)))});
    }
    zoomToFit = makeSending(QStringLiteral("Zoom to Fit"), MenuCommand::zoomToFit);
    setShortcuts(zoomToFit, {QKeySequence(Qt::CTRL | Qt::Key_0)});
    zoomIn = makeSending(QStringLiteral("Zoom In"), MenuCommand::zoomIn);
    setShortcuts(zoomIn, {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomOut = makeSending(QStringLiteral("Zoom Out"), MenuCommand::zoomOut);
    setShortcuts(zoomOut, {QKeySequence(Qt::CTRL | Qt::Key_Minus)});

    about = make(QStringLiteral("About Zuvo"), [this] {
        if (hooks_.about)
            hooks_.about();
    });
    checkForUpdates = make(QStringLiteral("Check for Updates…"), [this] { updater_.checkForUpdates(); });
}

std::vector<QAction*> AppCommands::actions() const
{
    return actions_;
}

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
    view->addActions({zoomToFit, zoomIn, zoomOut});

    QMenu* help = bar.addMenu(QStringLiteral("&Help"));
    help->addActions({about, checkForUpdates});

    // What the user sees when a menu opens is exact, whatever changed unobserved.
    for (QMenu* menu : {file, edit, view, help})
        connect(menu, &QMenu::aboutToShow, this, &AppCommands::refresh);
}

void AppCommands::refresh()
{
    const FocusedValues values = hooks_.focused ? hooks_.focused() : FocusedValues{};
    observe(values);
    const bool hasLibrary = values.library;
    const bool hasCanvas = values.canvas;

    for (QAction* a : {newBoard, importBoard, importTable, pasteTable, find})
        a->setEnabled(hasLibrary);
    find->setText(hasCanvas ? QStringLiteral("Find on Board") : QStringLiteral("Find Boards"));
    const bool hasMatches = hasCanvas && !values.canvas->find().matches().empty();
    findNext->setEnabled(hasMatches);
    findPrevious->setEnabled(hasMatches);
    for (QAction* mode : showModes)
        mode->setEnabled(hasCanvas);
    checkForUpdates->setEnabled(updater_.canCheckForUpdates());

    const std::pair<QAction*, MenuCommand> standard[] = {
        {cut, MenuCommand::cut},
        {copy, MenuCommand::copy},
        {paste, MenuCommand::paste},
        {deleteSelection, MenuCommand::deleteSelection},
        {selectAll, MenuCommand::selectAll},
    };
    for (const auto& [action, name] : standard)
        action->setEnabled(canPerformFocusedMenuAction(name));
}

// Follows the values the states above read, so a change of them alone (a board
// opened by the mouse, the find bar's results) recomputes the menus.
void AppCommands::observe(const FocusedValues& values)
{
    if (values.library == observedLibrary_ && values.canvas == observedCanvas_)
        return;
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
        observed_.push_back(
            connect(&canvas->find(), &BoardFindViewModel::matchesChanged, this, &AppCommands::refresh));
        observed_.push_back(connect(canvas, &QObject::destroyed, this, &AppCommands::refresh, Qt::QueuedConnection));
    }
}

void AppCommands::runPasteTable(LibraryViewModel& library)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    std::optional<QString> html;
    std::optional<QString> plain;
    if (data && data->hasHtml())
        html = data->html();
    if (data && data->hasText())
        plain = data->text();
    try {
        library.pasteTableAsBoard(html, plain);
    } catch (const Error& e) {
        library.setErrorMessage(e.description());
    } catch (const std::exception& e) {
        library.setErrorMessage(QString::fromUtf8(e.what()));
    }
}

void AppCommands::runFind(const FocusedValues& values)
{
    if (auto* canvas = values.canvas.data()) {
        CanvasViewLink* view = canvas->view();
        if (!view || !view->shownDocument())
            return;
        view->endTextEditing(true);
        canvas->overview().setMode(BoardViewMode::canvas);
        canvas->find().present(*view->shownDocument());
        return;
    }
    if (auto* library = values.library.data()) {
        library->closeBoard();
        library->requestSearchFocus();
    }
}

} // namespace zuvo
