#include "ui/App/BackupWindow.h"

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
        content_ = content(this);
        layout->addWidget(content_);
    }
}

void BackupWindow::closeEvent(QCloseEvent* event)
{
    // Content that may refuse (the wizard while a backup runs) says so
    // through its invokable mayClose().
    bool mayClose = true;
    if (content_ && content_->metaObject()->indexOfMethod("mayClose()") >= 0)
        QMetaObject::invokeMethod(content_, "mayClose", Qt::DirectConnection, Q_RETURN_ARG(bool, mayClose));
    if (!mayClose) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace zuvo
