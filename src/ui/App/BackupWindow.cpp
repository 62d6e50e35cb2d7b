#include "ui/App/BackupWindow.h"

#include <QAction>
#include <QKeySequence>

namespace zuvo {

const QString BackupWindow::title = QStringLiteral("Back Up from Miro");

BackupWindow::BackupWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("onboarding"));
    setWindowTitle(title);
    setMinimumSize(560, 420);
    resize(640, 480);
    auto* close = new QAction(this);
    close->setShortcuts({QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)});
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
}

} // namespace zuvo
