#include "ui/App/BackupWindow.h"

#include <QAction>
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
    close->setShortcuts({QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)});
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
    if (content) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content(this));
    }
}

} // namespace zuvo
