#include "ui/App/BackupWindow.h"

#include "ui/Backup/BackupWizardView.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QVBoxLayout>

namespace zuvo {

const QString BackupWindow::title = QStringLiteral("Back Up from Miro");

BackupWindow::BackupWindow(const ContentFactory& content, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("onboarding"));
    setWindowTitle(title);
    setMinimumSize(560, 420);
    resize(800, 680);
    auto* close = new QAction(this);
    // No Escape: it would end a running backup by a slip of the finger.
    close->setShortcuts({QKeySequence(QKeySequence::Close)});
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
    if (content) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content(this));
    }
}

void BackupWindow::closeEvent(QCloseEvent* event)
{
    for (BackupWizardView* wizard : findChildren<BackupWizardView*>()) {
        if (!wizard->mayClose()) {
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
}

} // namespace zuvo
