#include "ui/App/MainWindow.h"

#include "core/Library/LibraryViewModel.h"
#include "ui/App/AppCommands.h"
#include "ui/App/RootView.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>

namespace zuvo {

MainWindow::MainWindow(std::shared_ptr<LibraryService> service, QSettings& settings,
                       BoardPasteModelFactory pasteModels, QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Zuvo"));
    setMinimumSize(720, 480);
    resize(1100, 720);
    root_ = new RootView(std::move(service), settings, std::move(pasteModels), this);
    setCentralWidget(root_);
}

MainWindow::~MainWindow() = default;

LibraryViewModel& MainWindow::library() const
{
    return root_->library();
}

void MainWindow::installMenus(AppCommands& commands)
{
    commands.populate(*menuBar());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (released_) {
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
