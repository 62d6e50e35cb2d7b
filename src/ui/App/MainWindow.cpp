#include "ui/App/MainWindow.h"

#include "core/LibraryWindow/ViewModel/LibraryViewModel.h"
#include "ui/App/AppCommands.h"
#include "ui/App/RootView.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/Typography.h"

#include <QCloseEvent>
#include <QLabel>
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

    wordmarkBar_ = addToolBar(QStringLiteral("Wordmark"));
    wordmarkBar_->setMovable(false);
    wordmarkBar_->setFloatable(false);
    wordmarkBar_->toggleViewAction()->setEnabled(false);
    auto* wordmark = new QLabel(QStringLiteral("zuvo"), wordmarkBar_);
    wordmark->setTextFormat(Qt::PlainText);
    wordmark->setFont(Typography::displayLarge().font);
    QPalette palette = wordmark->palette();
    palette.setColor(QPalette::WindowText, paletteQColor(PaletteColor::ink));
    wordmark->setPalette(palette);
    wordmark->setAccessibleName(QStringLiteral("zuvo"));
    wordmark->setContentsMargins(12, 0, 12, 0);
    wordmarkBar_->addWidget(wordmark);
    connect(&library(), &LibraryViewModel::openBoardIDChanged, this, &MainWindow::showWordmarkWithLibrary);
    showWordmarkWithLibrary();
}

void MainWindow::showWordmarkWithLibrary()
{
    wordmarkBar_->setVisible(!library().openBoardID().has_value());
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
